// Run by hand: build-dir/bench/effects2d/effects2d_bench
//
// LightFan/<casters>: one frame's fan of a light among that many shadow casters (boxes in
// its range), built and closed, beside a bare Box2D ray-cast loop over the same targets
// (the floor: what the fan costs beyond its rays is its queries, its shape targets, its
// angle sort and its vertices). Counter "x_bare_raycasts" = fan time / bare loop time.
//
// MirrorFrame/<mirrors>: the frame of a field of 400 sprites drawn with that many mirrors
// (each draws the field once more into its reflection) in a real window under a private
// Xvfb, beside the same field without mirrors drawn in the same run. Counter
// "x_no_mirror" = frame time / frame time without mirrors.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/renderer/Texture2D.h"
#include "game2d/ZQLightFan.h"
#include "game2d/ZQPObjectAssetMirror.h"
#include "platform/ZQRandom.h"
#include "schema/ZQModelObjectMirror.h"
#include "tests/engine/support/XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool anyCaster(const b2Fixture*) { return true; }

// The nearest hit along a ray, as plain as a ray-cast callback gets.
class NearestHit : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture*, const b2Vec2& p, const b2Vec2&, float fraction) override {
        point = p;
        return fraction;
    }
    b2Vec2 point;
};

constexpr float kRadius = 12.0f;

void LightFan(benchmark::State& state) {
    const int casters = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0.0f, 0.0f));
    zqSrand(3);
    for (int i = 0; i < casters; ++i) {
        b2BodyDef definition;
        // Spread over the range, away from the centre.
        const float angle = static_cast<float>(zqRand()) / kZQRandMax * 2.0f * b2_pi;
        const float distance = 2.0f + static_cast<float>(zqRand()) / kZQRandMax * (kRadius - 3.0f);
        definition.position.Set(distance * std::cos(angle), distance * std::sin(angle));
        definition.angle = angle;
        b2Body* body = world.CreateBody(&definition);
        b2PolygonShape box;
        box.SetAsBox(0.3f, 0.3f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.userData.pointer = 1;
        body->CreateFixture(&fixture);
    }
    auto fan = std::make_unique<ZQLightFan>();
    const b2Vec2 centre(0.0f, 0.0f);
    double fanSeconds = 0.0, bareSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        fan->build(&world, centre, kRadius, true, &anyCaster);
        benchmark::DoNotOptimize(fan->close(kRadius));
        const double taken = since(start);
        fanSeconds += taken;
        state.SetIterationTime(taken);

        const auto bareStart = Clock::now();
        for (int i = 0; i < fan->targetCount(); ++i) {
            b2Vec2 direction = fan->target(i);
            direction.Normalize();
            NearestHit ray;
            world.RayCast(&ray, centre, centre + kRadius * direction);
            benchmark::DoNotOptimize(ray.point);
        }
        bareSeconds += since(bareStart);
    }
    state.counters["targets"] = fan->targetCount();
    state.counters["vertices"] = fan->vertexCount();
    state.counters["x_bare_raycasts"] = bareSeconds > 0.0 ? fanSeconds / bareSeconds : 0.0;
}
BENCHMARK(LightFan)->Arg(0)->Arg(10)->Arg(80)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- mirrors ----

constexpr int kWindowWidth = 1136, kWindowHeight = 640;
constexpr int kSprites = 400;
constexpr int kFramesPerTurn = 4;

// A field as the game field draws itself: once, then once more per mirror into the
// mirror's reflection.
class MirroredField : public cocos2d::Node {
public:
    static MirroredField* create() {
        auto* field = new MirroredField();
        field->init();
        field->autorelease();
        return field;
    }
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override {
        cocos2d::Node::visit(renderer, parentTransform, parentFlags);
        for (ZQPObjectAssetMirror* mirror : mirrors) {
            mirror->beginCapture();
            cocos2d::Node::visit(renderer, parentTransform, parentFlags);
            mirror->endCapture();
        }
    }
    std::vector<ZQPObjectAssetMirror*> mirrors;
};

cocos2d::Scene* fieldScene(int mirrors, cocos2d::Texture2D* texture) {
    cocos2d::Scene* scene = cocos2d::Scene::create();
    MirroredField* field = MirroredField::create();
    scene->addChild(field);
    zqSrand(5);
    for (int i = 0; i < kSprites; ++i) {
        cocos2d::Sprite* sprite = cocos2d::Sprite::createWithTexture(texture);
        sprite->setPosition(static_cast<float>(zqRand() % kWindowWidth), static_cast<float>(zqRand() % kWindowHeight));
        sprite->setScale(2.0f);
        field->addChild(sprite);
    }
    for (int i = 0; i < mirrors; ++i) {
        auto model = ZQModelObjectMirror::create();
        model->setPosition(cocos2d::Vec2(200.0f + 350.0f * i, 80.0f));
        model->setScale(cocos2d::Vec2(3.0f, 1.5f));
        ZQPObjectAssetMirror* mirror = ZQPObjectAssetMirror::create(model);
        field->addChild(mirror, 10);
        field->mirrors.push_back(mirror);
    }
    return scene;
}

void MirrorFrame(benchmark::State& state) {
    static zqtest::XvfbServer xvfb;
    std::string error;
    if (xvfb.display().empty() && !xvfb.start(&error)) {
        state.SkipWithError(("Xvfb: " + error).c_str());
        return;
    }
    ::setenv("DISPLAY", xvfb.display().c_str(), 1);
    cocos2d::GLViewImpl* view =
        cocos2d::GLViewImpl::createWithRect("mirrors", cocos2d::Rect(0, 0, kWindowWidth, kWindowHeight));
    if (!view) {
        state.SkipWithError("no window or GL context");
        return;
    }
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->setOpenGLView(view);
    std::vector<uint8_t> pixels(16 * 16 * 4, 200);
    auto* texture = new cocos2d::Texture2D();
    texture->initWithData(pixels.data(), 16, 16);
    cocos2d::Scene* plain = fieldScene(0, texture);
    cocos2d::Scene* mirrored = fieldScene(static_cast<int>(state.range(0)), texture);
    plain->retain();
    mirrored->retain();
    auto turn = [&](cocos2d::Scene* scene) {
        director->replaceScene(scene);
        director->mainLoop(1.0f / 60.0f);
        glFinish();
        const auto start = Clock::now();
        for (int i = 0; i < kFramesPerTurn; ++i) director->mainLoop(1.0f / 60.0f);
        glFinish();
        return since(start) / kFramesPerTurn;
    };
    double withMirrors = 0.0, without = 0.0;
    for (auto _ : state) {
        const double frame = turn(mirrored);
        state.SetIterationTime(frame);
        withMirrors += frame;
        without += turn(plain);
    }
    state.counters["x_no_mirror"] = without > 0.0 ? withMirrors / without : 0.0;
    plain->release();
    mirrored->release();
    texture->release();
    director->purgeDirector();
}
BENCHMARK(MirrorFrame)->Arg(0)->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
