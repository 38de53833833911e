// Run by hand: build/bench/startup/world_frame_bench
// (ZQ_BENCH_WORLD_FRAME_PLAYER=<path> measures another build of zq_world_frame_player, such
// as one from before a change.)
//
// The main thread's CPU time a frame while the sample game's 3D world (its WORLD button)
// plays, in the real player under a private Xvfb (Mesa's software renderer): with the
// player's heap policy, beside the same player with glibc's heap left at its defaults (the
// floor), in the same run. Each sample is a fresh process of the player's entry point with a
// frame probe (zq_world_frame_player; --glibc-heap leaves out the policy): it starts, shows
// its menu, WORLD is clicked, and once the world has shown for a second the player counts
// the frames of the next four seconds and its main thread's CPU time over them. The two
// sides take turns and swap which goes first every round.
//
// Counters (medians over the rounds): policy_cpu_us and glibc_cpu_us (main-thread CPU a
// frame), policy/glibc (the median of the rounds' ratios; the goal is at most 1), and
// policy_fps and glibc_fps (frames a second, for both should hold the same pace).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ZQFirstFrame.h"
#include "bench/support/ZQPairedTimes.h"
#include "tests/engine/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using zqbench::FirstFrameSetup;
using zqbench::Program;

constexpr auto kWorldWait = 60s;
constexpr auto kSettle = 1s;
constexpr auto kReportWait = 60s;

struct FrameReport {
    int frames = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double cpuPerFrame() const { return cpuSeconds / frames; }
    double framesPerSecond() const { return frames / wallSeconds; }
};

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

std::optional<FrameReport> readReport(const std::string& path) {
    std::ifstream in(path);
    FrameReport report;
    if (!(in >> report.frames >> report.cpuSeconds >> report.wallSeconds) || report.frames <= 0) return std::nullopt;
    return report;
}

// Starts the program, enters the world from its menu and takes its frame report.
std::optional<FrameReport> worldFrames(FirstFrameSetup& run, const Program& program, const std::string& reportPath,
                                       std::string& error) {
    std::remove(reportPath.c_str());
    std::optional<FrameReport> report;
    const auto shown = run.timeToFirstFrame(program, error, [&](pid_t pid) {
        const std::optional<zqsample::WindowPlace> window = run.shownWindow();
        if (!window) {
            error = "the player's window went";
            return;
        }
        const auto [x, y] = window->toScreen(zqsample::kWorldButton.x, zqsample::kWorldButton.y);
        const std::string click = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1";
        if (std::system(click.c_str()) != 0) {
            error = "xdotool could not click WORLD";
            return;
        }
        const auto [bx, by] = window->toScreen(40, 600);
        if (!waitFor([&] { return run.shows(bx, by, zqsample::kWorldBackground); }, kWorldWait)) {
            error = "the world did not show";
            return;
        }
        std::this_thread::sleep_for(kSettle);
        ::kill(pid, SIGUSR1);
        if (!waitFor([&] { return (report = readReport(reportPath)).has_value(); }, kReportWait))
            error = "the player gave no frame report";
    });
    return shown ? report : std::nullopt;
}

void BM_WorldFrameMainThreadCpu(benchmark::State& state) {
    const std::optional<zqbench::Contenders> contenders = zqbench::contendersOrSkip(state);
    if (!contenders) return;
    FirstFrameSetup& run = contenders->run;
    zqtest::TempFolder folder;
    const std::string reportPath = folder.file("frames");
    Program policy = contenders->player;
    const char* other = std::getenv("ZQ_BENCH_WORLD_FRAME_PLAYER");
    policy.arguments = {other && *other ? other : ZQ_WORLD_FRAME_PLAYER_PATH};
    policy.environment.emplace_back("ZQ_BENCH_FRAME_REPORT", reportPath);
    Program glibc = policy;
    glibc.arguments.push_back("--glibc-heap");

    zqbench::PairedTimes cpu;
    std::vector<double> policyFps, glibcFps;
    bool policyFirst = true;
    std::string error;
    for (auto _ : state) {
        std::optional<FrameReport> withPolicy, withGlibc;
        if (policyFirst) {
            withPolicy = worldFrames(run, policy, reportPath, error);
            withGlibc = withPolicy ? worldFrames(run, glibc, reportPath, error) : std::nullopt;
        } else {
            withGlibc = worldFrames(run, glibc, reportPath, error);
            withPolicy = withGlibc ? worldFrames(run, policy, reportPath, error) : std::nullopt;
        }
        if (!withPolicy || !withGlibc) return state.SkipWithError(error.c_str());
        policyFirst = !policyFirst;
        state.SetIterationTime(withPolicy->cpuPerFrame());
        cpu.add(withPolicy->cpuPerFrame(), withGlibc->cpuPerFrame());
        policyFps.push_back(withPolicy->framesPerSecond());
        glibcFps.push_back(withGlibc->framesPerSecond());
    }
    cpu.report(state, "policy_cpu_us", "glibc_cpu_us", "policy/glibc");
    state.counters["policy_fps"] = zqbench::median(policyFps);
    state.counters["glibc_fps"] = zqbench::median(glibcFps);
}
BENCHMARK(BM_WorldFrameMainThreadCpu)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
