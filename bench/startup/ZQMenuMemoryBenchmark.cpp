// Run by hand: build/bench/startup/menu_memory_bench
//
// The peak memory of the real player on the sample game's menu, beside a trivial LÖVE game's
// on its first frame, on the same private Xvfb in the same run (where `love` is installed).
// Each sample is a fresh process started as a person starts it (sound device included); once
// its first frame shows it runs on for a moment, as a menu does while someone looks at it,
// then its peak resident size (VmHWM in /proc/<pid>/status) is read, and it is ended.
//
// Reported in megabytes: the median peak of each ("player_mb", "love_mb") and their quotient
// "ratio" (player / LÖVE; the goal is at most 1.1), and what the player holds at that moment
// in private pages ("player_anon_mb": heaps, stacks, the GL driver's buffers) and in pages of
// files ("player_file_mb": its code and the libraries').
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ZQFirstFrame.h"

namespace {

using zqbench::FirstFrameSetup;
using zqbench::Program;
using zqbench::median;

// How long a program runs after its first frame before it is measured: the menu's music
// starts and its first frames settle by then.
constexpr auto kSettle = std::chrono::milliseconds(1500);

struct Memory {
    double peakMb = 0;
    double anonMb = 0;
    double fileMb = 0;
};

// The kB figure of one line of /proc/<pid>/status, in megabytes.
std::optional<Memory> readMemory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    Memory memory;
    bool peakRead = false;
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string name;
        double kilobytes = 0;
        if (!(fields >> name >> kilobytes)) continue;
        if (name == "VmHWM:") {
            memory.peakMb = kilobytes / 1024;
            peakRead = true;
        } else if (name == "RssAnon:") {
            memory.anonMb = kilobytes / 1024;
        } else if (name == "RssFile:") {
            memory.fileMb = kilobytes / 1024;
        }
    }
    if (!peakRead) return std::nullopt;
    return memory;
}

// Runs `program` to its first frame and a moment past it; its memory then.
std::optional<Memory> memoryOnFirstFrame(FirstFrameSetup& run, const Program& program, std::string& error) {
    std::optional<Memory> memory;
    const auto shown = run.timeToFirstFrame(program, error, [&](pid_t pid) {
        std::this_thread::sleep_for(kSettle);
        memory = readMemory(pid);
    });
    if (shown && !memory) error = program.arguments[0] + ": its memory could not be read";
    return shown ? memory : std::nullopt;
}

// Player and LÖVE take turns, so both meet the same state of the machine.
void BM_PeakMemoryOnMenu(benchmark::State& state) {
    const std::optional<zqbench::Contenders> contenders = zqbench::contendersOrSkip(state);
    if (!contenders) return;
    const auto& [run, player, love] = *contenders;
    std::string error;
    std::vector<double> playerPeaks, playerAnon, playerFile, lovePeaks;
    for (auto _ : state) {
        const std::optional<Memory> playerMemory = memoryOnFirstFrame(run, player, error);
        const std::optional<Memory> loveMemory = love ? memoryOnFirstFrame(run, *love, error) : Memory{};
        if (!playerMemory || !loveMemory) {
            state.SkipWithError(error.c_str());
            return;
        }
        playerPeaks.push_back(playerMemory->peakMb);
        playerAnon.push_back(playerMemory->anonMb);
        playerFile.push_back(playerMemory->fileMb);
        if (love) lovePeaks.push_back(loveMemory->peakMb);
    }
    state.counters["player_mb"] = median(playerPeaks);
    state.counters["player_anon_mb"] = median(playerAnon);
    state.counters["player_file_mb"] = median(playerFile);
    if (love) {
        state.counters["love_mb"] = median(lovePeaks);
        state.counters["ratio"] = median(playerPeaks) / median(lovePeaks);
    } else {
        state.SetLabel(zqbench::kNoLovePeer);
    }
}
BENCHMARK(BM_PeakMemoryOnMenu)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
