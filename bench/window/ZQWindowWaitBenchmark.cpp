// Run by hand: build-dir/bench/window/window_wait_bench
//
// BM_FrameWithServerWait/<new_screen>/<sprites>: what the window's wait for the X server
// costs a frame. The window waits (one round trip, so that every event made before the
// frame reached the screen is read as made before it) only after a frame that shows a press
// target first: a new screen. Measured in a window under a private Xvfb (Mesa's software
// renderer), as the main thread's wall time a frame of two frame loops that take turns, a
// few frames each per round, in the same window and context, and swap which goes first
// every round:
//   ours:    clear, draw, the window's own swap (swap, and the wait where it is due),
//            events read;
//   no_wait: the same with the window's wait left out.
// new_screen 0: plain frames, where the window does not wait (the ratio stays near 1);
// new_screen 1: every frame shows a new target first, as the frame that shows a new screen
// does, and the window waits (the ratio is the wait's price on such a frame).
// Each frame draws nothing but the clear (0) or that many turning sprites by bare GL. A turn
// ends once the GL has finished and the server has caught up (one round trip, counted in
// the turn), so that no turn's work is left for the next to pay.
// Counters: ours_us and no_wait_us (medians of a frame in each loop), ours/no_wait (median
// of the rounds' ratios), wait_cost_us (the difference of the medians) and waits_per_frame
// (the window's waits in our loop).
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
#include "engine/base/InputFrames.h"
#include "engine/platform/GLViewImpl.h"
#include "platform/ZQWindow.h"

using namespace zqbench;

namespace {

constexpr int kFramesPerTurn = 8;

void BM_FrameWithServerWait(benchmark::State& state) {
    const bool newScreens = state.range(0) != 0;
    BenchWindow window;
    if (!window.view()) return state.SkipWithError(window.error());
    cocos2d::GLViewImpl* view = window.view();
    SDL_Window* sdlWindow = view->getWindow();

    const std::vector<SpriteSetup> setups = makeSprites(static_cast<int>(state.range(1)));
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

    const cocos2d::GLViewImpl::WindowSystemCalls waiting = view->windowSystemCalls();
    long waits = 0, ourFrames = 0;
    cocos2d::GLViewImpl::WindowSystemCalls counted = waiting;
    counted.wait = [&waits, wait = waiting.wait](SDL_Window* w) {
        ++waits;
        wait(w);
    };
    cocos2d::GLViewImpl::WindowSystemCalls notWaiting = waiting;
    notWaiting.wait = [](SDL_Window*) {};

    // Seconds a frame of a turn of `calls`' frames, the server caught up at its end.
    auto turn = [&](const cocos2d::GLViewImpl::WindowSystemCalls& calls) {
        view->setWindowSystemCalls(calls);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesPerTurn; ++i) {
            draw();
            if (newScreens) cocos2d::InputFrames::targetFirstShownBy(cocos2d::InputFrames::framesShown() + 1);
            view->swapBuffers();
            view->pollEvents();
        }
        glFinish();
        zqWaitForWindowSystem(sdlWindow);
        return secondsSince(start) / kFramesPerTurn;
    };

    PairedTimes pairs;
    bool oursFirst = true;
    for (auto _ : state) {
        double ours = 0, floor = 0;
        if (oursFirst) {
            ours = turn(counted);
            floor = turn(notWaiting);
        } else {
            floor = turn(notWaiting);
            ours = turn(counted);
        }
        oursFirst = !oursFirst;
        ourFrames += kFramesPerTurn;
        state.SetIterationTime(ours);
        pairs.add(ours, floor);
    }
    view->setWindowSystemCalls(waiting);
    pairs.report(state, "ours_us", "no_wait_us", "ours/no_wait");
    state.counters["wait_cost_us"] = state.counters["ours_us"] - state.counters["no_wait_us"];
    state.counters["waits_per_frame"] = ourFrames ? static_cast<double>(waits) / static_cast<double>(ourFrames) : 0.0;
}

}  // namespace

BENCHMARK(BM_FrameWithServerWait)
    ->ArgNames({"new_screen", "sprites"})
    ->ArgsProduct({{0, 1}, {0, 1000}})
    ->UseManualTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
