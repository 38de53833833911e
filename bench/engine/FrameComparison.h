#pragma once

#include <benchmark/benchmark.h>

#include "BareQuads.h"
#include "LovePeer.h"
#include "WindowBench.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/renderer/Renderer.h"

namespace zqbench {

// The rounds of a window benchmark in one place: each round the engine draws its frames
// (`turn(frame)` moves the scene, then one main loop), the bare-GL floor draws the same
// quads in the same context and, when `love` is given, LÖVE draws its copy. Reports the
// medians, frame/floor, frame/love and the engine's draw calls of its last frame.
template <typename Turn>
void compareFrames(benchmark::State& state, cocos2d::GLViewImpl* view, BareQuads& floor, LovePeer* love,
                   Turn turn) {
    constexpr float kFrame = 1.0f / 60.0f;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    int frame = 0, floorFrame = 0;
    Timings engine, bare, peer;
    for (auto _ : state) {
        const double taken = engine.measure(kFramesPerRound, [&] {
            turn(++frame);
            view->pollEvents();
            director->mainLoop(kFrame);
        });
        state.SetIterationTime(taken / kFramesPerRound);
        bare.measure(kFramesPerRound, [&] {
            floor.draw(++floorFrame);
            view->swapBuffers();
        });
        if (love && !takeLoveTurn(*love, &peer)) return state.SkipWithError("love stopped answering");
    }
    reportFrames(state, engine, love ? &peer : nullptr);
    const double floorMs = Timings::medianMs(bare.wall);
    state.counters["floor_ms"] = floorMs;
    state.counters["floor_cpu_ms"] = Timings::medianMs(bare.cpu);
    state.counters["frame/floor"] = Timings::medianMs(engine.wall) / floorMs;
    state.counters["batches"] = director->getRenderer()->getDrawnBatches();
}

}  // namespace zqbench
