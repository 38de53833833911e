// Run by hand: build/bench/startup/menu_memory_bench (ZQ_BENCH_PLAYER=<path> measures another player build)
//
// The peak memory of the real player on the sample game's menu, beside LÖVE's on its first
// frame, on the same private Xvfb in the same run (where `love` is installed). Each sample is
// a fresh process started as a person starts it (sound device included); once its first
// frame shows it runs on for a moment, as a menu does while someone looks at it, then its
// peak resident size (VmHWM in /proc/<pid>/status) is read, and it is ended.
//
// Two LÖVE games stand beside the player: a trivial one that only clears its window (the
// goal's peer), and one that draws what a menu draws (a picture, a rectangle and a text).
// The trivial one draws nothing, so the software GL driver never turns a shader into machine
// code for it and never touches the code of that compiler (LLVM), which any program that
// draws pays for; the drawing one does, which shows how much of the gap to the trivial game
// that compiler is.
//
// Reported in megabytes: the median peak of each ("player_mb", "love_mb",
// "drawing_love_mb"), the quotients "ratio" (player / trivial LÖVE; the goal is at most 1.1)
// and "ratio_to_drawing" (player / drawing LÖVE), and what the player holds at that moment in
// private pages ("player_anon_mb": heaps, stacks, the GL driver's buffers) and in pages of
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

// Player and the two LÖVE games take turns, so all meet the same state of the machine.
void BM_PeakMemoryOnMenu(benchmark::State& state) {
    const std::optional<zqbench::Contenders> contenders = zqbench::contendersOrSkip(state);
    if (!contenders) return;
    const auto& [run, player, love] = *contenders;
    const std::optional<Program> drawingLove =
        love ? std::optional<Program>(run.lovePeer(zqbench::FirstFrameSetup::LoveGame::kDrawsAMenu)) : std::nullopt;
    std::string error;
    std::vector<double> playerPeaks, playerAnon, playerFile, lovePeaks, drawingLovePeaks;
    for (auto _ : state) {
        const std::optional<Memory> playerMemory = memoryOnFirstFrame(run, player, error);
        const std::optional<Memory> loveMemory = love ? memoryOnFirstFrame(run, *love, error) : Memory{};
        const std::optional<Memory> drawingLoveMemory =
            drawingLove ? memoryOnFirstFrame(run, *drawingLove, error) : Memory{};
        if (!playerMemory || !loveMemory || !drawingLoveMemory) {
            state.SkipWithError(error.c_str());
            return;
        }
        playerPeaks.push_back(playerMemory->peakMb);
        playerAnon.push_back(playerMemory->anonMb);
        playerFile.push_back(playerMemory->fileMb);
        if (love) {
            lovePeaks.push_back(loveMemory->peakMb);
            drawingLovePeaks.push_back(drawingLoveMemory->peakMb);
        }
    }
    state.counters["player_mb"] = median(playerPeaks);
    state.counters["player_anon_mb"] = median(playerAnon);
    state.counters["player_file_mb"] = median(playerFile);
    if (love) {
        state.counters["love_mb"] = median(lovePeaks);
        state.counters["drawing_love_mb"] = median(drawingLovePeaks);
        state.counters["ratio"] = median(playerPeaks) / median(lovePeaks);
        state.counters["ratio_to_drawing"] = median(playerPeaks) / median(drawingLovePeaks);
    } else {
        state.SetLabel(zqbench::kNoLovePeer);
    }
}
BENCHMARK(BM_PeakMemoryOnMenu)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
