// Run by hand: build-dir/bench/window/window_wait_bench
//
// BM_SwapWithServerWait/<sprites>: what the window's wait for the X server after each swap
// (one round trip, so that every event made before the frame reached the screen is read
// with that frame's stamp) costs a frame, in a window under a private Xvfb (Mesa's software
// renderer). Two frame loops take turns, a few frames each per round, in the same window
// and context, and swap which goes first every round:
//   wait:    clear, draw, the window's own swap (swap, wait, take events), events read;
//   no_wait: the same with the swap made straight through SDL, without the wait.
// Each frame draws nothing but the clear (0) or that many turning sprites by bare GL. A
// turn ends once the GL has finished and, for no_wait, once the server has caught up with
// one round trip of its own, so that no turn's work is left for the next to pay.
// Counters: wait_us and no_wait_us (medians of a frame in each loop), wait/no_wait (median
// of the rounds' ratios) and wait_cost_us (the difference of the medians).
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BareQuads.h"
#include "SpriteScene.h"
#include "WindowBench.h"
#include "bench/support/ZQPairedTimes.h"
#include "engine/platform/GLViewImpl.h"
#include "platform/ZQWindow.h"

using namespace zqbench;

namespace {

constexpr int kFramesPerTurn = 8;

// Seconds a frame of `frames` frames drawn by `frame`, once the GL has finished them.
template <typename Frame>
double secondsPerFrame(Frame frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerTurn; ++i) frame();
    glFinish();
    return secondsSince(start) / kFramesPerTurn;
}

void BM_SwapWithServerWait(benchmark::State& state) {
    BenchWindow window;
    if (!window.view()) return state.SkipWithError(window.error());
    cocos2d::GLViewImpl* view = window.view();
    SDL_Window* sdlWindow = view->getWindow();

    const std::vector<SpriteSetup> setups = makeSprites(static_cast<int>(state.range(0)));
    std::unique_ptr<BareQuads> quads;
    if (!setups.empty()) {
        quads = std::make_unique<BareQuads>(setups);
        if (!quads->ready()) return state.SkipWithError("the floor's shaders do not build");
    }
    int frameNumber = 0;
    auto draw = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (quads) quads->draw(++frameNumber);
    };
    auto withWait = [&] {
        return secondsPerFrame([&] {
            draw();
            view->swapBuffers();
            view->pollEvents();
        });
    };
    auto withoutWait = [&] {
        const double seconds = secondsPerFrame([&] {
            draw();
            SDL_GL_SwapWindow(sdlWindow);
            SDL_PumpEvents();
            view->pollEvents();
        });
        const auto start = std::chrono::steady_clock::now();
        zqWaitForWindowSystem(sdlWindow);
        return seconds + secondsSince(start) / kFramesPerTurn;
    };

    PairedTimes pairs;
    bool waitFirst = true;
    for (auto _ : state) {
        double waiting = 0, notWaiting = 0;
        if (waitFirst) {
            waiting = withWait();
            notWaiting = withoutWait();
        } else {
            notWaiting = withoutWait();
            waiting = withWait();
        }
        waitFirst = !waitFirst;
        state.SetIterationTime(waiting);
        pairs.add(waiting, notWaiting);
    }
    pairs.report(state, "wait_us", "no_wait_us", "wait/no_wait");
    state.counters["wait_cost_us"] = state.counters["wait_us"] - state.counters["no_wait_us"];
}

}  // namespace

BENCHMARK(BM_SwapWithServerWait)
    ->Arg(0)
    ->Arg(1000)
    ->UseManualTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
