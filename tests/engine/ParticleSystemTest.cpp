#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestSupport.h"
#include "RecordingBackend.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/renderer/Texture2D.h"
#include "platform/ZQRandom.h"

using namespace cocos2d;

namespace {

// Headless, with the drawn quads recorded: a particle's quad tells where it is, how big,
// how turned and what colour.
class ParticleSystemTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        backend = zqtest::RecordingBackend::install();
        zqSrand(7);
        texture = new Texture2D();
        texture->initWithSize(8, 8);
    }
    void TearDown() override {
        texture->release();
        HeadlessEngineTest::TearDown();
    }

    // A still emitter at (100, 100) in the scene: particles 10 units wide, white, living
    // `life` seconds, no motion.
    ParticleSystemQuad* makeEmitter(int capacity, float rate, float life, Node* parent = nullptr) {
        ParticleSystemQuad* emitter = ParticleSystemQuad::create();
        EXPECT_TRUE(emitter->initWithTotalParticles(capacity));
        emitter->setEmitterMode(ParticleSystem::Mode::GRAVITY);
        emitter->setDuration(ParticleSystem::DURATION_INFINITY);
        emitter->setTexture(texture);
        emitter->setEmissionRate(rate);
        emitter->setLife(life);
        emitter->setStartSize(10);
        emitter->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
        emitter->setStartColor(Color4F::WHITE);
        emitter->setEndColor(Color4F::WHITE);
        emitter->setPosition(100, 100);
        (parent ? parent : scene)->addChild(emitter);
        return emitter;
    }
    // The owner's frame: the emitter's update, then the director's frame draws it.
    void frame(ParticleSystem* emitter, float dt) {
        emitter->update(dt);
        director->mainLoop(dt);
    }
    std::vector<V3F_C4B_T2F_Quad> drawnQuads() const {
        std::vector<V3F_C4B_T2F_Quad> all;
        for (const auto& batch : backend->batches) all.insert(all.end(), batch.quads.begin(), batch.quads.end());
        return all;
    }
    static Vec2 centre(const V3F_C4B_T2F_Quad& q) {
        return Vec2((q.bl.vertices.x + q.tr.vertices.x) / 2, (q.bl.vertices.y + q.tr.vertices.y) / 2);
    }
    static float side(const V3F_C4B_T2F_Quad& q) {
        return Vec2(q.br.vertices.x - q.bl.vertices.x, q.br.vertices.y - q.bl.vertices.y).length();
    }

    std::shared_ptr<zqtest::RecordingBackend> backend;
    Texture2D* texture = nullptr;
};

}  // namespace

TEST_F(ParticleSystemTest, CapacityMustBeOneToTheMaximum) {
    struct Case {
        int count;
        bool accepted;
    };
    for (const Case& c : {Case{0, false}, Case{-1, false}, Case{ParticleSystem::MAX_PARTICLES + 1, false},
                          Case{1, true}, Case{ParticleSystem::MAX_PARTICLES, true}}) {
        EXPECT_EQ(ParticleSystemQuad::create()->initWithTotalParticles(c.count), c.accepted) << c.count;
        EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(c.count) != nullptr, c.accepted) << c.count;
    }
}

// Whole particles at the rate, the fraction carried from frame to frame, never more than
// the capacity, none at rate 0.
TEST_F(ParticleSystemTest, EmitsAtTheRateUpToTheCapacity) {
    ParticleSystemQuad* fractional = makeEmitter(100, 3, 100);  // 0.75 a frame of 0.25 s
    ParticleSystemQuad* capped = makeEmitter(10, 8, 100);       // 2 a frame
    ParticleSystemQuad* silent = makeEmitter(10, 0, 100);
    const int expectedFractional[] = {0, 1, 2, 3, 3, 4, 5, 6};
    for (int i = 0; i < 8; ++i) {
        fractional->update(0.25f);
        capped->update(0.25f);
        silent->update(0.25f);
        EXPECT_EQ(fractional->getParticleCount(), expectedFractional[i]) << "frame " << i;
        EXPECT_EQ(capped->getParticleCount(), std::min(2 * (i + 1), 10)) << "frame " << i;
    }
    EXPECT_EQ(silent->getParticleCount(), 0);

    // A full system owes nothing for the time it was full: when all ten die together, the
    // rate refills two, not the backlog.
    ParticleSystemQuad* refilled = makeEmitter(10, 40, 1.0f);
    for (int i = 0; i < 4; ++i) refilled->update(0.25f);
    ASSERT_EQ(refilled->getParticleCount(), 10);
    refilled->setEmissionRate(8);
    refilled->update(0.25f);
    EXPECT_EQ(refilled->getParticleCount(), 2);
}

// Lives of 1 +- 0.5 s: all born together are alive before 0.5 s, some but not all at 1 s,
// none after 1.5 s.
TEST_F(ParticleSystemTest, ParticlesLiveTheirLifeWithinItsVariance) {
    ParticleSystemQuad* steady = makeEmitter(100, 4, 1.0f);
    for (int i = 0; i < 20; ++i) steady->update(0.25f);
    EXPECT_EQ(steady->getParticleCount(), 4);  // rate x life

    ParticleSystemQuad* burst = makeEmitter(100, 100, 1.0f);
    burst->setLifeVar(0.5f);
    burst->update(1.0f);
    burst->stopSystem();
    ASSERT_EQ(burst->getParticleCount(), 100);
    auto advance = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.01f)); ++i) burst->update(0.01f);
    };
    advance(0.45f);
    EXPECT_EQ(burst->getParticleCount(), 100);
    advance(0.55f);
    EXPECT_GT(burst->getParticleCount(), 0);
    EXPECT_LT(burst->getParticleCount(), 100);
    advance(0.55f);
    EXPECT_EQ(burst->getParticleCount(), 0);
}

// Size, colour and spin move from their start values to their end values over a life.
TEST_F(ParticleSystemTest, SizeColourAndSpinGoFromStartToEnd) {
    ParticleSystemQuad* emitter = makeEmitter(1, 1000, 2.0f);
    emitter->setEndSize(30);
    emitter->setStartColor(Color4F(1, 0, 0, 1));
    emitter->setEndColor(Color4F(0, 0, 1, 0.5f));
    emitter->setStartSpin(0);
    emitter->setEndSpin(90);

    frame(emitter, 0.01f);
    std::vector<V3F_C4B_T2F_Quad> quads = drawnQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(side(quads[0]), 10.0f, 0.01f);
    EXPECT_EQ(quads[0].bl.colors, Color4B(255, 0, 0, 255));
    EXPECT_NEAR(centre(quads[0]).x, 100.0f, 0.01f);

    frame(emitter, 1.0f);
    quads = drawnQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(side(quads[0]), 20.0f, 0.01f);
    const Color4B half = quads[0].tr.colors;
    EXPECT_NEAR(half.r, 128, 1);
    EXPECT_EQ(half.g, 0);
    EXPECT_NEAR(half.b, 128, 1);
    EXPECT_NEAR(half.a, 191, 1);
    // Turned 45 degrees clockwise: the bottom edge runs down to the right.
    const Vec3 edge = quads[0].br.vertices - quads[0].bl.vertices;
    EXPECT_NEAR(std::atan2(edge.y, edge.x) * 180.0f / 3.14159265f, -45.0f, 0.1f);
}

// Values with a variance spread over their whole range, each within it.
TEST_F(ParticleSystemTest, VariancesSpreadValuesWithinTheirRange) {
    ParticleSystemQuad* emitter = makeEmitter(200, 200, 10.0f);
    emitter->setStartSizeVar(5);  // 5 .. 15
    emitter->setPosVar(Vec2(20, 0));
    emitter->setStartColor(Color4F(0.5f, 0.5f, 0.5f, 1));
    emitter->setStartColorVar(Color4F(0.5f, 0, 0, 0));
    frame(emitter, 1.0f);
    const std::vector<V3F_C4B_T2F_Quad> quads = drawnQuads();
    ASSERT_EQ(quads.size(), 200u);
    float smallest = 100, largest = 0, left = 1000, right = 0;
    int reds[2] = {255, 0};
    for (const auto& q : quads) {
        smallest = std::min(smallest, side(q));
        largest = std::max(largest, side(q));
        left = std::min(left, centre(q).x);
        right = std::max(right, centre(q).x);
        reds[0] = std::min<int>(reds[0], q.bl.colors.r);
        reds[1] = std::max<int>(reds[1], q.bl.colors.r);
        EXPECT_EQ(q.bl.colors.g, 128);
        EXPECT_NEAR(centre(q).y, 100.0f, 0.01f);
    }
    EXPECT_GE(smallest, 5.0f - 0.01f);
    EXPECT_LE(largest, 15.0f + 0.01f);
    EXPECT_LT(smallest, 6.0f);
    EXPECT_GT(largest, 14.0f);
    EXPECT_GE(left, 80.0f - 0.01f);
    EXPECT_LE(right, 120.0f + 0.01f);
    EXPECT_LT(left, 82.0f);
    EXPECT_GT(right, 118.0f);
    EXPECT_LT(reds[0], 20);
    EXPECT_GT(reds[1], 235);
}

// Launch angle and speed, gravity, and the radial push away from the emitter's origin.
TEST_F(ParticleSystemTest, SpeedGravityAndRadialAccelerationMoveParticles) {
    ParticleSystemQuad* launched = makeEmitter(1, 1000, 10.0f);
    launched->setAngle(90);
    launched->setSpeed(100);
    ParticleSystemQuad* falling = makeEmitter(1, 1000, 10.0f);
    falling->setGravity(Vec2(0, -100));
    ParticleSystemQuad* pushed = makeEmitter(1, 1000, 10.0f);
    pushed->setPosVar(Vec2(10, 0));
    pushed->setRadialAccel(100);

    for (ParticleSystem* emitter : {static_cast<ParticleSystem*>(launched), static_cast<ParticleSystem*>(falling),
                                    static_cast<ParticleSystem*>(pushed)})
        emitter->update(0.01f);
    director->mainLoop(0.01f);
    const float pushedStart = centre(drawnQuads()[2]).x - 100.0f;
    ASSERT_NE(pushedStart, 0.0f);
    for (int i = 0; i < 50; ++i)
        for (ParticleSystem* emitter : {static_cast<ParticleSystem*>(launched), static_cast<ParticleSystem*>(falling),
                                        static_cast<ParticleSystem*>(pushed)})
            emitter->update(0.01f);
    director->mainLoop(0.01f);
    const std::vector<V3F_C4B_T2F_Quad> quads = drawnQuads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_NEAR(centre(quads[0]).x, 100.0f, 0.01f);
    EXPECT_NEAR(centre(quads[0]).y, 150.0f, 1.0f);  // 0.5 s at 100 a second
    EXPECT_NEAR(centre(quads[1]).y, 100.0f - 12.5f, 1.0f);  // g t^2 / 2
    const float pushedNow = centre(quads[2]).x - 100.0f;
    EXPECT_GT(std::fabs(pushedNow), std::fabs(pushedStart) + 10.0f);
    EXPECT_EQ(pushedNow > 0, pushedStart > 0);
    EXPECT_NEAR(centre(quads[2]).y, 100.0f, 0.01f);
}

// After a particle is born, the emitter moves 100 to the right and its parent 50 up.
TEST_F(ParticleSystemTest, PositionTypesDecideWhatParticlesFollow) {
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 expected;
    };
    for (const Case& c : {Case{ParticleSystem::PositionType::FREE, Vec2(100, 100)},
                          Case{ParticleSystem::PositionType::RELATIVE, Vec2(100, 150)},
                          Case{ParticleSystem::PositionType::GROUPED, Vec2(200, 150)}}) {
        Node* parent = Node::create();
        scene->addChild(parent);
        ParticleSystemQuad* emitter = makeEmitter(1, 1000, 10.0f, parent);
        emitter->setPositionType(c.type);
        // Turned and scaled, so that moves must be taken through the transform.
        emitter->setRotation(90);
        emitter->setScale(2);
        emitter->update(0.01f);
        emitter->setPosition(200, 100);
        parent->setPosition(0, 50);
        director->mainLoop(0.01f);
        const std::vector<V3F_C4B_T2F_Quad> quads = drawnQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(centre(quads[0]).x, c.expected.x, 0.01f) << static_cast<int>(c.type);
        EXPECT_NEAR(centre(quads[0]).y, c.expected.y, 0.01f) << static_cast<int>(c.type);
        parent->removeFromParent();
    }
}

// stopSystem lets the living run out; resetSystem starts afresh; a duration stops by itself.
TEST_F(ParticleSystemTest, StopResetAndDuration) {
    ParticleSystemQuad* emitter = makeEmitter(100, 4, 1.0f);
    for (int i = 0; i < 3; ++i) emitter->update(0.25f);
    ASSERT_EQ(emitter->getParticleCount(), 3);
    emitter->stopSystem();
    EXPECT_FALSE(emitter->isActive());
    emitter->update(0.25f);
    EXPECT_EQ(emitter->getParticleCount(), 3);  // none born, none old enough to die
    for (int i = 0; i < 4; ++i) emitter->update(0.25f);
    EXPECT_EQ(emitter->getParticleCount(), 0);

    for (int i = 0; i < 2; ++i) emitter->update(0.25f);
    EXPECT_EQ(emitter->getParticleCount(), 0);
    emitter->resetSystem();
    EXPECT_TRUE(emitter->isActive());
    emitter->update(0.25f);
    EXPECT_EQ(emitter->getParticleCount(), 1);
    emitter->resetSystem();
    EXPECT_EQ(emitter->getParticleCount(), 0);

    ParticleSystemQuad* timed = makeEmitter(100, 4, 10.0f);
    timed->setDuration(1.0f);
    for (int i = 0; i < 4; ++i) timed->update(0.25f);
    EXPECT_TRUE(timed->isActive());
    timed->update(0.25f);
    EXPECT_FALSE(timed->isActive());
    const int born = timed->getParticleCount();
    timed->update(0.25f);
    EXPECT_EQ(timed->getParticleCount(), born);
}

// All particles of a system are one batch, with its texture and blend; hidden, none.
TEST_F(ParticleSystemTest, DrawsOneBatchWithItsTextureAndBlend) {
    ParticleSystemQuad* emitter = makeEmitter(50, 30, 10.0f);
    emitter->setBlendAdditive(true);
    frame(emitter, 1.0f);
    ASSERT_EQ(backend->batches.size(), 1u);
    EXPECT_EQ(backend->batches[0].quads.size(), 30u);
    EXPECT_EQ(backend->batches[0].texture, texture->getName());
    EXPECT_EQ(backend->batches[0].blend, BlendFunc::ADDITIVE);
    emitter->setBlendAdditive(false);
    frame(emitter, 0.01f);
    EXPECT_EQ(backend->batches[0].blend, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    emitter->setVisible(false);
    frame(emitter, 0.01f);
    EXPECT_TRUE(backend->batches.empty());
}
