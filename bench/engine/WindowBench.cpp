/*
 * Sets up the window benchmarks' shared X screen and engine window, and supplies the clocks and
 * the reporting for their timings. A BenchWindow starts the screen first, then makes its view and
 * hands it to the director; rounds then fill Timings, which reportFrames turns into counters.
 */
#include "WindowBench.h"

#include <GL/glew.h>
#include <SDL.h>
#include <time.h>

#include <string>

#include "SpriteScene.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "tests/engine/support/XvfbServer.h"

namespace zqbench {

zqtest::XvfbServer* benchXvfb() {
    static zqtest::XvfbServer server;
    // Static, so a failed start is remembered too: later calls return null without another try.
    static const bool started = [] {
        std::string error;
        return server.start(&error, "2400x704x24");
    }();
    return started ? &server : nullptr;
}

BenchWindow::BenchWindow() {
    if (!benchXvfb()) {
        _error = "Xvfb did not start";
        return;
    }
    _view = cocos2d::GLViewImpl::createWithRect("bench", cocos2d::Rect(0, 0, kWindowWidth, kWindowHeight));
    if (!_view) {
        _error = "no window or GL context";
        return;
    }
    SDL_SetWindowPosition(_view->getWindow(), 0, 0);
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->setOpenGLView(_view);
    director->setClearColor(cocos2d::Color4F(0, 0, 0, 1));
}

BenchWindow::~BenchWindow() {
    // The director received a view only if one was made, so a failed window leaves it alone.
    if (_view) cocos2d::Director::getInstance()->purgeDirector();
}

double secondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Counts the calling thread alone; work on a renderer's other threads shows only in wall time.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Timings::finishDrawing() { glFinish(); }

bool takeLoveTurn(LovePeer& love, Timings* peer) {
    const double seconds = love.drawFrames(kFramesPerRound);
    // A negative time means failure, and nothing is recorded for that round.
    if (seconds < 0) return false;
    peer->wall.push_back(seconds / kFramesPerRound);
    return true;
}

void reportFrames(benchmark::State& state, const Timings& engine, const Timings* love) {
    const double frameMs = Timings::medianMs(engine.wall);
    state.counters["frame_ms"] = frameMs;
    state.counters["frame_cpu_ms"] = Timings::medianMs(engine.cpu);
    if (!love) return;
    const double loveMs = Timings::medianMs(love->wall);
    state.counters["love_ms"] = loveMs;
    // A ratio of the two medians, not a median of per-round ratios: 6 ms against 4 ms gives 1.5.
    state.counters["frame/love"] = frameMs / loveMs;
}

}  // namespace zqbench
