#pragma once

#include <atomic>
#include <cstdint>

// A running total of some costly work a reader of outside files does (the bytes of image
// data it inflates, the decoder runs it starts, the models it hands a parsing library), kept
// for the whole process. Tests read it before and after a piece of work to show that a file
// was refused before that work, or to say how much of it was done: unlike processor or wall
// time, the count does not grow when the machine is busy. Any thread may add to it.
class ZQWorkCount {
public:
    void add(std::uint64_t amount = 1) { m_total.fetch_add(amount, std::memory_order_relaxed); }
    std::uint64_t total() const { return m_total.load(std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> m_total{0};
};
