#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "LovePeer.h"

namespace cocos2d {
class GLViewImpl;
}
namespace zqtest {
class XvfbServer;
}

namespace zqbench {

// Frames each contestant draws in its turn of a round.
constexpr int kFramesPerRound = 2;

// One X screen wide enough for the engine's window and LÖVE's side by side: a window
// covered by another would show fewer pixels and look cheaper. Started on first use,
// stopped when the program ends; null when it does not start.
zqtest::XvfbServer* benchXvfb();

// The engine's window for a benchmark, on the shared X screen at its left edge: the
// director's view, black background. The director is purged when it goes. view() is null,
// and error() says why, when it could not be made.
class BenchWindow {
public:
    BenchWindow();
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    cocos2d::GLViewImpl* view() const { return _view; }
    const char* error() const { return _error; }

private:
    cocos2d::GLViewImpl* _view = nullptr;
    const char* _error = nullptr;
};

double secondsSince(std::chrono::steady_clock::time_point since);
double threadCpuSeconds();

// Frame times of one contestant, one figure per round (the mean of its frames in it).
struct Timings {
    std::vector<double> wall, cpu;

    // Runs drawFrame `frames` times, then waits for the GL to finish; returns the seconds.
    template <typename DrawFrame>
    double measure(int frames, DrawFrame drawFrame) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        for (int i = 0; i < frames; ++i) drawFrame();
        finishDrawing();
        const double taken = secondsSince(start);
        wall.push_back(taken / frames);
        cpu.push_back((threadCpuSeconds() - cpuStart) / frames);
        return taken;
    }
    static double medianMs(std::vector<double> v) {
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2] * 1e3;
    }

private:
    static void finishDrawing();
};

// LÖVE's turn in a round: its frames' time goes into `peer`. False when it stopped answering.
bool takeLoveTurn(LovePeer& love, Timings* peer);

// Medians over rounds in milliseconds a frame: frame_ms and frame_cpu_ms of the engine and,
// when LÖVE ran, love_ms and frame/love.
void reportFrames(benchmark::State& state, const Timings& engine, const Timings* love);

}  // namespace zqbench
