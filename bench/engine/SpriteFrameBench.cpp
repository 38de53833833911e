// Run by hand: build-dir/bench/engine/engine_bench
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <random>
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/gl/GLRenderBackend.h"
#include "tests/engine/support/XvfbServer.h"

using namespace cocos2d;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 64 x 64 atlas of sixteen 16 x 16 frames; the scene holds `count` sprites on random
// frames and places over the 1136 x 640 design area.
Scene* makeScene(int count) {
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
    Image image;
    image.initWithRawData(pixels.data(), 64, 64);
    Texture2D* atlas = Director::getInstance()->getTextureCache()->addImage(&image, "bench-atlas");
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 16; ++i)
        frames.push_back(SpriteFrame::createWithTexture(atlas, Rect(static_cast<float>(i % 4 * 16),
                                                                    static_cast<float>(i / 4 * 16), 16, 16)));
    std::mt19937 random(7);
    Scene* scene = Scene::create();
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrame(frames[random() % frames.size()]);
        sprite->setPosition(static_cast<float>(random() % 1136), static_cast<float>(random() % 640));
        sprite->setRotation(static_cast<float>(random() % 360));
        scene->addChild(sprite);
    }
    return scene;
}

void runScene(Scene* scene) {
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(kFrame);
}

// Headless: one whole frame (updates, scene walk, quad building, sorting and batching);
// the null backend draws nothing.
void BM_HeadlessFrame(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::createHeadless("bench", Rect(0, 0, 1136, 640)));
    runScene(makeScene(static_cast<int>(state.range(0))));
    for (auto _ : state) director->mainLoop(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director->purgeDirector();
}

// The bare arithmetic of the same walk: one matrix product and four corner transforms
// per sprite, nothing else.
void BM_BareTransforms(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Mat4> locals(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) Mat4::createTranslation(static_cast<float>(i % 1136), 5, 0, &locals[static_cast<size_t>(i)]);
    std::vector<Vec3> out(static_cast<size_t>(count) * 4);
    Mat4 parent, world;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            Mat4::multiply(parent, locals[static_cast<size_t>(i)], &world);
            for (int c = 0; c < 4; ++c)
                out[static_cast<size_t>(i * 4 + c)] = world.transformPoint(Vec3(static_cast<float>(c * 16), 16, 0));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

zqtest::XvfbServer* xvfb() {
    static zqtest::XvfbServer* server = [] {
        auto* s = new zqtest::XvfbServer();
        std::string error;
        if (!s->start(&error)) {
            delete s;
            return static_cast<zqtest::XvfbServer*>(nullptr);
        }
        return s;
    }();
    return server;
}

GLViewImpl* openWindow(benchmark::State& state) {
    if (!xvfb()) {
        state.SkipWithError("Xvfb did not start");
        return nullptr;
    }
    GLViewImpl* view = GLViewImpl::createWithRect("bench", Rect(0, 0, 1136, 640));
    if (!view) state.SkipWithError("no window or GL context");
    return view;
}

// In a window: one whole frame, drawn by Mesa and finished (glFinish) before the next.
void BM_WindowFrame(benchmark::State& state) {
    GLViewImpl* view = openWindow(state);
    if (!view) return;
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    runScene(makeScene(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        director->mainLoop(kFrame);
        glFinish();
    }
    state.counters["batches"] = director->getRenderer()->getDrawnBatches();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director->purgeDirector();
}

// The bare GL cost of the same frame: the backend draws prepared quads, with no scene.
void BM_WindowBareQuads(benchmark::State& state) {
    GLViewImpl* view = openWindow(state);
    if (!view) return;
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    const int count = static_cast<int>(state.range(0));
    std::mt19937 random(7);
    std::vector<V3F_C4B_T2F_Quad> quads(static_cast<size_t>(count));
    for (auto& q : quads) {
        float x = static_cast<float>(random() % 1136), y = static_cast<float>(random() % 640);
        const Color4B white(255, 255, 255, 255);
        q.bl = {{x, y, 0}, white, {0, 0}};
        q.br = {{x + 16, y, 0}, white, {0.25f, 0}};
        q.tl = {{x, y + 16, 0}, white, {0, 0.25f}};
        q.tr = {{x + 16, y + 16, 0}, white, {0.25f, 0.25f}};
    }
    std::vector<uint8_t> pixels(64 * 64 * 4, 200);
    RenderBackend* backend = director->getRenderer()->getBackend().get();
    RenderBackend::TextureHandle texture = backend->createTexture(64, 64, pixels.data());
    Mat4 projection;
    Mat4::createOrthographicOffCenter(0, 1136, 0, 640, -1024, 1024, &projection);
    for (auto _ : state) {
        backend->beginFrame(view->getViewPortRect(), Color4F(0, 0, 0, 1));
        backend->setViewProjection(projection);
        backend->drawQuads(texture, BlendFunc::ALPHA_NON_PREMULTIPLIED, quads.data(), quads.size());
        view->swapBuffers();
        glFinish();
    }
    backend->deleteTexture(texture);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director->purgeDirector();
}

}  // namespace

#define SPRITE_COUNTS ->Arg(1000)->Arg(5000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_HeadlessFrame) SPRITE_COUNTS;
BENCHMARK(BM_BareTransforms) SPRITE_COUNTS;
BENCHMARK(BM_WindowFrame) SPRITE_COUNTS;
BENCHMARK(BM_WindowBareQuads) SPRITE_COUNTS;

BENCHMARK_MAIN();
