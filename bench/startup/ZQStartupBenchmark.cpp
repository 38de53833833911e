// Run by hand: build/bench/startup/startup_bench (ZQ_BENCH_PLAYER=<path> times another player build)
//
// From starting the real player on the sample game to its first menu frame, in a window on a
// private Xvfb, beside a trivial LÖVE game's first frame on the same server in the same run
// (where `love` is installed). Both are timed the same way: each sample is a fresh process;
// the clock starts just before the fork and stops when the X server shows the frame, read
// back from the server every quarter of a millisecond. The player runs as a person starts
// it, with no setting of its sound: the time includes looking for a sound device.
//
// Reported: the median of each ("player_ms", "love_ms") and their quotient "ratio"
// (player / LÖVE; the goal is at most 1), and the quickest start of each ("player_min_ms",
// "love_min_ms"), which a busy machine disturbs least. The manual time is the player's.
//
// ZQ_BENCH_BASELINE_PLAYER=<path> adds another player build (the one before a change) to
// every round, so that both builds meet the same state of a busy machine: reported as
// "baseline_ms" and "baseline_ratio" (baseline / LÖVE).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ZQFirstFrame.h"

namespace {

using zqbench::Program;
using zqbench::median;

// Player and LÖVE take turns, so both meet the same state of the machine.
void BM_StartToFirstMenuFrame(benchmark::State& state) {
    const std::optional<zqbench::Contenders> contenders = zqbench::contendersOrSkip(state);
    if (!contenders) return;
    const auto& [run, player, love] = *contenders;
    std::optional<Program> baseline;
    if (const char* path = std::getenv("ZQ_BENCH_BASELINE_PLAYER"); path && *path) {
        baseline = player;
        baseline->arguments = {path};
    }
    std::string error;
    // One start of each first, uncounted: the files come into the page cache.
    if (!run.timeToFirstFrame(player, error) || (love && !run.timeToFirstFrame(*love, error)) ||
        (baseline && !run.timeToFirstFrame(*baseline, error))) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> playerTimes, loveTimes, baselineTimes;
    for (auto _ : state) {
        const std::optional<double> playerMs = run.timeToFirstFrame(player, error);
        const std::optional<double> loveMs = love ? run.timeToFirstFrame(*love, error) : std::optional<double>(0.0);
        const std::optional<double> baselineMs =
            baseline ? run.timeToFirstFrame(*baseline, error) : std::optional<double>(0.0);
        if (!playerMs || !loveMs || !baselineMs) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(*playerMs / 1000.0);
        playerTimes.push_back(*playerMs);
        if (love) loveTimes.push_back(*loveMs);
        if (baseline) baselineTimes.push_back(*baselineMs);
    }
    if (baseline) {
        state.counters["baseline_ms"] = median(baselineTimes);
        if (love) state.counters["baseline_ratio"] = median(baselineTimes) / median(loveTimes);
    }
    state.counters["player_ms"] = median(playerTimes);
    state.counters["player_min_ms"] = *std::min_element(playerTimes.begin(), playerTimes.end());
    if (love) {
        state.counters["love_ms"] = median(loveTimes);
        state.counters["love_min_ms"] = *std::min_element(loveTimes.begin(), loveTimes.end());
        state.counters["ratio"] = median(playerTimes) / median(loveTimes);
    } else {
        state.SetLabel(zqbench::kNoLovePeer);
    }
}
BENCHMARK(BM_StartToFirstMenuFrame)->Iterations(25)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
