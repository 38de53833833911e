// Run by hand: build-dir/bench/common/control_characters_bench
//
// BM_PlainLines/<kind>: what the control-character pass costs the lines a game logs when
// they hold nothing to show, which is nearly all of them: a frame's 1,000 lines through the
// pass (ours) beside a bare std::string copy of each of the same lines (copy), the floor of
// anything that hands back a string. The two take turns, one pair per iteration, the first
// of them swapped every iteration.
// kind 0: the lines of log() (one byte a character, line breaks kept);
// kind 1: script error messages (UTF-8, with accented characters).
// Counters: ours_us and copy_us (medians of a frame's 1,000 lines), ours/copy (median of the
// pairs' ratios).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/support/ZQPairedTimes.h"
#include "common/ZQControlCharacters.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLinesPerFrame = 1000;

// Lines of 20 to some 150 bytes, as games write them: names, numbers, a line break now and
// then in a log() line, accents in an error message.
std::vector<std::string> plainLines(bool utf8) {
    const char* const words[] = {"score", "lives", "player", "position", "enemy", "spawned", "at", "level"};
    std::vector<std::string> lines;
    for (int i = 0; i < kLinesPerFrame; ++i) {
        std::string line = utf8 ? "Error: caf\xC3\xA9 " : "JS Log: ";
        for (int word = 0; word < 2 + i % 12; ++word) {
            line += words[(i + word) % 8];
            line += ' ';
            line += std::to_string(i * 37 % 1000 + word);
            line += ' ';
        }
        if (!utf8 && i % 50 == 0) line += "\n\tand more ";
        lines.push_back(line);
    }
    return lines;
}

double secondsOf(const std::vector<std::string>& lines, bool pass, ZQTextBytes bytes, bool keepLineBreaks) {
    size_t total = 0;
    const auto start = Clock::now();
    for (const std::string& line : lines) {
        std::string out = pass ? zqShowControlCharacters(line, bytes, keepLineBreaks) : std::string(line);
        benchmark::DoNotOptimize(out.data());
        total += out.size();
    }
    const auto end = Clock::now();
    benchmark::DoNotOptimize(total);
    return std::chrono::duration<double>(end - start).count();
}

void BM_PlainLines(benchmark::State& state) {
    const bool utf8 = state.range(0) == 1;
    const ZQTextBytes bytes = utf8 ? ZQTextBytes::kUtf8 : ZQTextBytes::kOneBytePerCharacter;
    const bool keepLineBreaks = !utf8;
    const std::vector<std::string> lines = plainLines(utf8);
    for (const std::string& line : lines) {
        if (zqShowControlCharacters(line, bytes, keepLineBreaks) != line)
            return state.SkipWithError("a line of the benchmark holds something to show");
    }
    zqbench::PairedTimes times;
    bool oursFirst = true;
    for (auto _ : state) {
        double ours = 0, copy = 0;
        if (oursFirst) {
            ours = secondsOf(lines, true, bytes, keepLineBreaks);
            copy = secondsOf(lines, false, bytes, keepLineBreaks);
        } else {
            copy = secondsOf(lines, false, bytes, keepLineBreaks);
            ours = secondsOf(lines, true, bytes, keepLineBreaks);
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(ours);
        times.add(ours, copy);
    }
    times.report(state, "ours_us", "copy_us", "ours/copy");
    state.SetItemsProcessed(state.iterations() * kLinesPerFrame);
}
BENCHMARK(BM_PlainLines)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
