#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// A set of small numbers kept as bits. The first 64 live in the object itself, so that a set
// of a few numbers costs no block of its own, and many lie side by side in one block.
class ZQBitSet {
public:
    void insert(size_t number) { word(number) |= bit(number); }
    void erase(size_t number) {
        if (number < kInline) m_first &= ~bit(number);
        else if (number / kInline - 1 < m_more.size()) m_more[number / kInline - 1] &= ~bit(number);
    }
    bool contains(size_t number) const {
        if (number < kInline) return (m_first & bit(number)) != 0;
        const size_t at = number / kInline - 1;
        return at < m_more.size() && (m_more[at] & bit(number)) != 0;
    }
    size_t size() const {
        size_t count = static_cast<size_t>(__builtin_popcountll(m_first));
        for (uint64_t more : m_more) count += static_cast<size_t>(__builtin_popcountll(more));
        return count;
    }
    void clear() {
        m_first = 0;
        std::fill(m_more.begin(), m_more.end(), 0);
    }

private:
    static constexpr size_t kInline = 64;
    static uint64_t bit(size_t number) { return uint64_t{1} << (number % kInline); }
    uint64_t& word(size_t number) {
        if (number < kInline) return m_first;
        const size_t at = number / kInline - 1;
        if (at >= m_more.size()) m_more.resize(at + 1, 0);
        return m_more[at];
    }

    uint64_t m_first = 0;
    std::vector<uint64_t> m_more;
};
