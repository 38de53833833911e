#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace zqtest {

// How far the process's resident memory rose, at its highest, from the meter's making to the
// question: what a piece of work cost in memory. Unlike processor or wall time, it does not
// grow when the machine is busy, so a bound on it holds on any machine. For generous bounds
// against runaway costs (a file that unpacks into gigabytes), never for tight ones.
class CostMeter {
public:
    CostMeter();

    std::size_t peakRiseBytes() const;

    // False in sanitizer builds, whose red zones and quarantine multiply every allocation:
    // bounds on memory mean nothing there.
    static bool costsAreNative();

private:
    std::size_t _peakAtStart;
};

constexpr std::size_t kMebibyte = std::size_t{1} << 20;

// A bound for a file at a limit of the player's readers, loaded or refused: far above what
// one costs, far below what a file that froze the player did (gigabytes).
constexpr std::size_t kGenerousBytes = 400 * kMebibyte;

inline void expectPeakRiseBelow(const CostMeter& meter, std::size_t bytes, const std::string& what) {
    if (!CostMeter::costsAreNative()) return;
    EXPECT_LT(meter.peakRiseBytes(), bytes) << what;
}

}  // namespace zqtest
