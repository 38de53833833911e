// Run by hand: build-dir/bench/engine/engine_bench
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BareQuads.h"
#include "LovePeer.h"
#include "SpriteScene.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/support/XvfbServer.h"

using namespace cocos2d;
using namespace zqbench;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The benchmark scene as engine sprites, added to a new scene.
Scene* makeScene(const std::vector<SpriteSpec>& specs, std::vector<Sprite*>* sprites) {
    const std::vector<uint8_t> pixels = atlasPixels();
    Image image;
    image.initWithRawData(pixels.data(), kAtlasSize, kAtlasSize);
    Texture2D* atlas = Director::getInstance()->getTextureCache()->addImage(&image, "bench-atlas");
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < kFramesPerRow * kFramesPerRow; ++i)
        frames.push_back(SpriteFrame::createWithTexture(
            atlas, Rect(static_cast<float>(i % kFramesPerRow * kFrameSize),
                        static_cast<float>(i / kFramesPerRow * kFrameSize), kFrameSize, kFrameSize)));
    Scene* scene = Scene::create();
    for (const SpriteSpec& spec : specs) {
        Sprite* sprite = Sprite::createWithSpriteFrame(frames[static_cast<size_t>(spec.frame)]);
        sprite->setPosition(spec.x, spec.y);
        sprite->setRotation(spec.rotation);
        scene->addChild(sprite);
        sprites->push_back(sprite);
    }
    Director::getInstance()->runWithScene(scene);
    return scene;
}

// Turns every sprite to its angle at frame `frame`, as a game's update would.
void turnSprites(const std::vector<SpriteSpec>& specs, const std::vector<Sprite*>& sprites, int frame) {
    const float spin = static_cast<float>(frame) * kSpinDegreesPerFrame;
    for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(specs[i].rotation + spin);
}

// Headless: one whole frame (turning the sprites, updates, scene walk, quad building,
// sorting and batching); the null backend draws nothing.
void BM_HeadlessFrame(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::createHeadless("bench", Rect(0, 0, kWindowWidth, kWindowHeight)));
    const std::vector<SpriteSpec> specs = makeSprites(static_cast<int>(state.range(0)));
    std::vector<Sprite*> sprites;
    makeScene(specs, &sprites);
    int frame = 0;
    for (auto _ : state) {
        turnSprites(specs, sprites, ++frame);
        director->mainLoop(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director->purgeDirector();
}

// The bare arithmetic of the same walk: per sprite one turn (sine and cosine), one matrix
// product and four corner transforms, nothing else.
void BM_BareTransforms(benchmark::State& state) {
    const std::vector<SpriteSpec> specs = makeSprites(static_cast<int>(state.range(0)));
    std::vector<Vec3> out(specs.size() * 4);
    Mat4 parent, local, world;
    int frame = 0;
    for (auto _ : state) {
        const float spin = static_cast<float>(++frame) * kSpinDegreesPerFrame;
        for (size_t i = 0; i < specs.size(); ++i) {
            const float turn = (specs[i].rotation + spin) * 3.14159265f / 180.0f;
            const float c = std::cos(turn), n = std::sin(turn);
            local.m[0] = c, local.m[1] = -n, local.m[4] = n, local.m[5] = c;
            local.m[12] = specs[i].x, local.m[13] = specs[i].y;
            Mat4::multiply(parent, local, &world);
            for (int k = 0; k < 4; ++k)
                out[i * 4 + static_cast<size_t>(k)] = world.transformPoint(
                    Vec3(static_cast<float>(k % 2 * kFrameSize), static_cast<float>(k / 2 * kFrameSize), 0));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One X screen wide enough for the engine's window and LÖVE's side by side: a window
// covered by another would show fewer pixels and look cheaper.
// Stopped when the program ends.
zqtest::XvfbServer* xvfb() {
    static zqtest::XvfbServer server;
    static const bool started = [] {
        std::string error;
        return server.start(&error, "2400x704x24");
    }();
    return started ? &server : nullptr;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Frame times of one contestant, one figure per round (the mean of its frames in it).
struct Timings {
    std::vector<double> wall, cpu;

    template <typename DrawFrame>
    double measure(int frames, DrawFrame drawFrame) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        for (int i = 0; i < frames; ++i) drawFrame();
        glFinish();
        const double taken = seconds(start);
        wall.push_back(taken / frames);
        cpu.push_back((threadCpuSeconds() - cpuStart) / frames);
        return taken;
    }
    static double medianMs(std::vector<double> v) {
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2] * 1e3;
    }
};

constexpr int kFramesPerRound = 2;

// In a window under Xvfb (Mesa's software renderer), three contestants draw the same scene
// in turns, a few frames each per round, so that a change in the machine's load falls on
// all of them alike:
//   frame: the engine's whole frame (turning the sprites, events, updates, scene walk,
//          batching, drawing, showing it);
//   floor: the same picture by bare GL (BareQuads), in the same window and context;
//   love:  the same scene drawn by LÖVE in its own window, where `love` is installed.
// No frame waits for its drawing to finish; a turn does, at its end (glFinish for the
// engine and the floor, which share a context; LÖVE answers after showing its last frame),
// so that no turn's work spills into the next. Time is the engine's frame; the counters are
// medians over rounds in milliseconds a frame (cpu: the main thread's processor time) and
// the engine's frame time over the others'.
void BM_WindowFrame(benchmark::State& state) {
    if (!xvfb()) return state.SkipWithError("Xvfb did not start");
    GLViewImpl* view = GLViewImpl::createWithRect("bench", Rect(0, 0, kWindowWidth, kWindowHeight));
    if (!view) return state.SkipWithError("no window or GL context");
    SDL_SetWindowPosition(view->getWindow(), 0, 0);
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    struct Purge {
        ~Purge() { Director::getInstance()->purgeDirector(); }
    } purgeOnReturn;
    director->setClearColor(Color4F(0, 0, 0, 1));

    const std::vector<SpriteSpec> specs = makeSprites(static_cast<int>(state.range(0)));
    std::vector<Sprite*> sprites;
    makeScene(specs, &sprites);
    BareQuads floor(specs);
    if (!floor.ready()) return state.SkipWithError("the floor's shaders do not build");
    LovePeer love;
    std::string loveError;
    const bool withLove = love.start(specs, &loveError);
    if (!withLove) std::fprintf(stderr, "LÖVE peer skipped: %s\n", loveError.c_str());

    int frame = 0, floorFrame = 0;
    Timings engine, bare, peer;
    for (auto _ : state) {
        const double taken = engine.measure(kFramesPerRound, [&] {
            turnSprites(specs, sprites, ++frame);
            view->pollEvents();
            director->mainLoop(kFrame);
        });
        state.SetIterationTime(taken / kFramesPerRound);
        bare.measure(kFramesPerRound, [&] {
            floor.draw(++floorFrame);
            view->swapBuffers();
        });
        if (withLove) {
            const double loveSeconds = love.drawFrames(kFramesPerRound);
            if (loveSeconds < 0) return state.SkipWithError("love stopped answering");
            peer.wall.push_back(loveSeconds / kFramesPerRound);
        }
    }
    const double frameMs = Timings::medianMs(engine.wall), floorMs = Timings::medianMs(bare.wall);
    state.counters["frame_ms"] = frameMs;
    state.counters["frame_cpu_ms"] = Timings::medianMs(engine.cpu);
    state.counters["floor_ms"] = floorMs;
    state.counters["floor_cpu_ms"] = Timings::medianMs(bare.cpu);
    state.counters["frame/floor"] = frameMs / floorMs;
    if (withLove) {
        const double loveMs = Timings::medianMs(peer.wall);
        state.counters["love_ms"] = loveMs;
        state.counters["frame/love"] = frameMs / loveMs;
    }
    state.counters["batches"] = director->getRenderer()->getDrawnBatches();
    state.SetItemsProcessed(state.iterations() * kFramesPerRound * state.range(0));
}

}  // namespace

#define SPRITE_COUNTS ->Arg(1000)->Arg(5000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_HeadlessFrame) SPRITE_COUNTS;
BENCHMARK(BM_BareTransforms) SPRITE_COUNTS;
BENCHMARK(BM_WindowFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
