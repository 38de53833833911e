#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace zqtest {

// What one piece of work costs the process, from the meter's making to the question: the
// processor time of all its threads (unlike the wall clock, programs running beside it do
// not add to it) and how far its resident memory rose, at its highest, above where it stood
// at the start. For generous bounds against runaway costs, never for tight ones.
class CostMeter {
public:
    CostMeter();

    double cpuSeconds() const;
    std::size_t peakRiseBytes() const;

    // False in sanitizer builds, whose checks multiply every cost: bounds on time and memory
    // mean nothing there.
    static bool costsAreNative();

private:
    double _cpuAtStart;
    std::size_t _peakAtStart;
};

// Bounds for a file at a limit of the player's readers, loaded or refused: far above what
// one costs, far below what a file that froze the player did (seconds, gigabytes).
constexpr double kGenerousSeconds = 2.0;
constexpr std::size_t kGenerousBytes = std::size_t{400} << 20;

inline void expectWithinGenerousBounds(const CostMeter& meter, const std::string& what) {
    if (!CostMeter::costsAreNative()) return;
    EXPECT_LT(meter.cpuSeconds(), kGenerousSeconds) << what;
    EXPECT_LT(meter.peakRiseBytes(), kGenerousBytes) << what;
}

}  // namespace zqtest
