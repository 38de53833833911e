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
// A second LÖVE game draws what a menu draws (a picture, a rectangle and a text) on the same
// colour: a game that only clears never has the software GL driver compile a shader before
// its first frame, and this one shows what that compile costs. Reported as "drawing_love_ms"
// and "ratio_to_drawing" (player / drawing LÖVE); the goal's ratio stays the trivial game's.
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
    const std::optional<Program> drawingLove =
        love ? std::optional<Program>(run.lovePeer(zqbench::FirstFrameSetup::LoveGame::kDrawsAMenu)) : std::nullopt;
    std::string error;
    // A contender that is not there takes no time.
    const auto timeOf = [&](const std::optional<Program>& program) {
        return program ? run.timeToFirstFrame(*program, error) : std::optional<double>(0.0);
    };
    // One start of each first, uncounted: the files come into the page cache.
    if (!run.timeToFirstFrame(player, error) || !timeOf(love) || !timeOf(drawingLove) || !timeOf(baseline)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> playerTimes, loveTimes, drawingLoveTimes, baselineTimes;
    for (auto _ : state) {
        const std::optional<double> playerMs = run.timeToFirstFrame(player, error);
        const std::optional<double> loveMs = timeOf(love);
        const std::optional<double> drawingLoveMs = timeOf(drawingLove);
        const std::optional<double> baselineMs = timeOf(baseline);
        if (!playerMs || !loveMs || !drawingLoveMs || !baselineMs) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(*playerMs / 1000.0);
        playerTimes.push_back(*playerMs);
        if (love) {
            loveTimes.push_back(*loveMs);
            drawingLoveTimes.push_back(*drawingLoveMs);
        }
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
        state.counters["drawing_love_ms"] = median(drawingLoveTimes);
        state.counters["ratio_to_drawing"] = median(playerTimes) / median(drawingLoveTimes);
    } else {
        state.SetLabel(zqbench::kNoLovePeer);
    }
}
BENCHMARK(BM_StartToFirstMenuFrame)->Iterations(25)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
