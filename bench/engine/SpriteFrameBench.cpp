// Run by hand: build-dir/bench/engine/engine_bench
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BareQuads.h"
#include "FrameComparison.h"
#include "LovePeer.h"
#include "SpriteScene.h"
#include "WindowBench.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

using namespace cocos2d;
using namespace zqbench;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The benchmark scene as engine sprites, added to a new scene.
Scene* makeScene(const std::vector<SpriteSetup>& setups, std::vector<Sprite*>* sprites) {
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
    for (const SpriteSetup& setup : setups) {
        Sprite* sprite = Sprite::createWithSpriteFrame(frames[static_cast<size_t>(setup.frame)]);
        sprite->setPosition(setup.x, setup.y);
        sprite->setRotation(setup.rotation);
        scene->addChild(sprite);
        sprites->push_back(sprite);
    }
    Director::getInstance()->runWithScene(scene);
    return scene;
}

// Turns every sprite to its angle at frame `frame`, as a game's update would.
void turnSprites(const std::vector<SpriteSetup>& setups, const std::vector<Sprite*>& sprites, int frame) {
    const float spin = static_cast<float>(frame) * kSpinDegreesPerFrame;
    for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(setups[i].rotation + spin);
}

// Headless: one whole frame (turning the sprites, updates, scene walk, quad building,
// sorting and batching); the null backend draws nothing.
void BM_HeadlessFrame(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::createHeadless("bench", Rect(0, 0, kWindowWidth, kWindowHeight)));
    const std::vector<SpriteSetup> setups = makeSprites(static_cast<int>(state.range(0)));
    std::vector<Sprite*> sprites;
    makeScene(setups, &sprites);
    int frame = 0;
    for (auto _ : state) {
        turnSprites(setups, sprites, ++frame);
        director->mainLoop(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director->purgeDirector();
}

// The bare arithmetic of the same walk: per sprite one turn (sine and cosine), one matrix
// product and four corner transforms, nothing else.
void BM_BareTransforms(benchmark::State& state) {
    const std::vector<SpriteSetup> setups = makeSprites(static_cast<int>(state.range(0)));
    std::vector<Vec3> out(setups.size() * 4);
    Mat4 parent, local, world;
    int frame = 0;
    for (auto _ : state) {
        const float spin = static_cast<float>(++frame) * kSpinDegreesPerFrame;
        for (size_t i = 0; i < setups.size(); ++i) {
            const float turn = (setups[i].rotation + spin) * 3.14159265f / 180.0f;
            const float c = std::cos(turn), n = std::sin(turn);
            local.m[0] = c, local.m[1] = -n, local.m[4] = n, local.m[5] = c;
            local.m[12] = setups[i].x, local.m[13] = setups[i].y;
            Mat4::multiply(parent, local, &world);
            for (int k = 0; k < 4; ++k)
                out[i * 4 + static_cast<size_t>(k)] = world.transformPoint(
                    Vec3(static_cast<float>(k % 2 * kFrameSize), static_cast<float>(k / 2 * kFrameSize), 0));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// In a window under Xvfb (Mesa's software renderer), three contestants draw the same scene
// in turns, a few frames each per round, so that a change in the machine's load falls on
// all of them alike:
//   frame: the engine's whole frame (turning the sprites, events, updates, scene walk,
//          batching, drawing, showing it);
//   floor: the same picture by bare GL (BareQuads), in the same window and context;
//   love:  the same scene drawn by LÖVE in its own window, where `love` is installed.
// README.md beside this file says what the three share and what still differs.
// No frame waits for its drawing to finish; a turn does, at its end (glFinish for the
// engine and the floor, which share a context; LÖVE answers after showing its last frame),
// so that no turn's work spills into the next. Time is the engine's frame; the counters are
// medians over rounds in milliseconds a frame (cpu: the main thread's processor time) and
// the engine's frame time over the others'.
void BM_WindowFrame(benchmark::State& state) {
    BenchWindow window;
    if (!window.view()) return state.SkipWithError(window.error());
    GLViewImpl* view = window.view();

    const std::vector<SpriteSetup> setups = makeSprites(static_cast<int>(state.range(0)));
    std::vector<Sprite*> sprites;
    makeScene(setups, &sprites);
    BareQuads floor(setups);
    if (!floor.ready()) return state.SkipWithError("the floor's shaders do not build");
    LovePeer love;
    std::string loveError;
    const bool withLove = love.start(spriteSceneFiles(setups), &loveError);
    if (!withLove) std::fprintf(stderr, "LÖVE peer skipped: %s\n", loveError.c_str());

    compareFrames(state, view, floor, withLove ? &love : nullptr,
                  [&](int frame) { turnSprites(setups, sprites, frame); });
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
