// Run by hand: build-dir/bench/engine/engine_bench --benchmark_filter=Particles
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "LovePeer.h"
#include "ParticleScene.h"
#include "SpriteScene.h"
#include "WindowBench.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "platform/ZQRandom.h"

using namespace cocos2d;
using namespace zqbench;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The scene's emitter in a new running scene, filled to its capacity.
ParticleSystemQuad* makeEmitter(const ParticleSetup& setup) {
    zqSrand(7);
    std::vector<uint8_t> dot = dotPixels();
    auto* texture = new Texture2D();
    texture->initWithData(dot.data(), kDotSize, kDotSize);
    ParticleSystemQuad* emitter = ParticleSystemQuad::createWithTotalParticles(setup.count);
    emitter->setTexture(texture);
    texture->release();
    emitter->setEmitterMode(ParticleSystem::Mode::GRAVITY);
    emitter->setDuration(ParticleSystem::DURATION_INFINITY);
    emitter->setBlendAdditive(true);
    emitter->setPosition(setup.x, setup.y);
    emitter->setPosVar(Vec2(setup.areaX, setup.areaY));
    emitter->setEmissionRate(setup.rate());
    emitter->setLife(setup.life);
    emitter->setStartSize(setup.size);
    emitter->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    emitter->setSpeed(setup.speed);
    emitter->setSpeedVar(setup.speedVar);
    emitter->setAngle(setup.angle);
    emitter->setAngleVar(setup.angleVar);
    emitter->setGravity(Vec2(setup.gravityX, setup.gravityY));
    emitter->setStartSpin(0);
    emitter->setEndSpin(setup.spin * setup.life);
    const float* s = setup.startColor;
    const float* e = setup.endColor;
    emitter->setStartColor(Color4F(s[0], s[1], s[2], s[3]));
    emitter->setEndColor(Color4F(e[0], e[1], e[2], e[3]));
    Scene* scene = Scene::create();
    scene->addChild(emitter);
    Director::getInstance()->runWithScene(scene);
    while (emitter->getParticleCount() < setup.count) emitter->update(kStep);
    return emitter;
}

// Headless: the owner's update of every particle and the building of their quads, sorted
// and batched with the null backend (which draws nothing).
void BM_ParticlesHeadless(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::createHeadless("bench", Rect(0, 0, kWindowWidth, kWindowHeight)));
    ParticleSetup setup;
    setup.count = static_cast<int>(state.range(0));
    ParticleSystemQuad* emitter = makeEmitter(setup);
    for (auto _ : state) {
        emitter->update(kStep);
        director->mainLoop(kStep);
    }
    state.counters["particles"] = emitter->getParticleCount();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director->purgeDirector();
}

// In a window under Xvfb (Mesa's software renderer): the engine's whole frame with the
// particle scene (the emitter's update by its owner, events, the director's frame,
// drawing, showing it) against LÖVE's particle system of the same scene in its own window
// on the same screen, in turns of a few frames each, so that a change in the machine's
// load falls on both alike. Time is the engine's frame; counters are medians over rounds in
// milliseconds a frame and the engine's over LÖVE's.
void BM_ParticlesWindow(benchmark::State& state) {
    BenchWindow window;
    if (!window.view()) return state.SkipWithError(window.error());
    GLViewImpl* view = window.view();
    Director* director = Director::getInstance();
    ParticleSetup setup;
    setup.count = static_cast<int>(state.range(0));
    ParticleSystemQuad* emitter = makeEmitter(setup);

    LovePeer love;
    std::string loveError;
    const bool withLove = love.start(particleSceneFiles(setup), &loveError);
    if (!withLove) std::fprintf(stderr, "LÖVE peer skipped: %s\n", loveError.c_str());

    Timings engine, peer;
    for (auto _ : state) {
        const double taken = engine.measure(kFramesPerRound, [&] {
            emitter->update(kStep);
            view->pollEvents();
            director->mainLoop(kStep);
        });
        state.SetIterationTime(taken / kFramesPerRound);
        if (withLove && !takeLoveTurn(love, &peer)) return state.SkipWithError("love stopped answering");
    }
    reportFrames(state, engine, withLove ? &peer : nullptr);
    state.counters["particles"] = emitter->getParticleCount();
    state.counters["batches"] = director->getRenderer()->getDrawnBatches();
    state.SetItemsProcessed(state.iterations() * kFramesPerRound * state.range(0));
}

}  // namespace

BENCHMARK(BM_ParticlesHeadless)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticlesWindow)->Arg(10000)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
