/*
 * Tests 3D animation clips, from the sampling of single curves and the shared clip cache up to
 * clips played on a sprite. The playing tests start clips on a target and step them by hand or
 * through the action manager. They then read the resulting x from the bone, from a node attached
 * to it, or from a plain node of the same name. The transition time is shared by all clips, so the
 * fixture saves it and puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestSupport.h"
#include "engine/3d/Animate3D.h"
#include "engine/3d/Animation3D.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3D.h"

using namespace cocos2d;

namespace {

// A clip of `seconds` moving bone "arm" along x from `from` to `to`.
Animation3D* slide(float seconds, float from, float to) {
    Animation3DData data;
    // Key times are shares of the clip from 0 to 1, not seconds; totalTime alone sets how long it
    // lasts.
    data.translationKeys["arm"] = {{0.0f, Vec3(from, 0, 0)}, {1.0f, Vec3(to, 0, 0)}};
    data.totalTime = seconds;
    return Animation3D::create(data);
}

TEST(Animation3DTest, CurvesSampleBetweenKeysAndHoldTheEnds) {
    const std::vector<Animation3DData::Vec3Key> keys = {
        {0.2f, Vec3(0, 0, 0)}, {0.6f, Vec3(10, 0, 0)}, {1.0f, Vec3(10, 10, 0)}};
    struct Case {
        float t;
        Vec3 expected;
    };
    // Outside the keys the end values hold, and between them the value is linear: t 0.9 lies (0.9
    // - 0.6) / 0.4 = 0.75 of the way from y 0 to y 10, which gives 7.5.
    for (const Case& c : {Case{0.0f, {0, 0, 0}}, Case{0.4f, {5, 0, 0}}, Case{0.6f, {10, 0, 0}},
                          Case{0.9f, {10, 7.5f, 0}}, Case{1.5f, {10, 10, 0}}}) {
        const Vec3 v = Animation3D::sample(keys, c.t);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.t;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.t;
    }
    // The second key is a half turn about z, so halfway z and w are the sine and cosine of 45
    // degrees. A plain average of the two keys would give 0.5 for both and fail.
    const float half = std::sqrt(0.5f);
    const std::vector<Animation3DData::QuatKey> turns = {{0.0f, Quaternion()}, {1.0f, Quaternion(0, 0, 1, 0)}};
    const Quaternion mid = Animation3D::sample(turns, 0.5f);  // a quarter of the half turn
    EXPECT_NEAR(mid.z, half, 1e-5f);
    EXPECT_NEAR(mid.w, half, 1e-5f);
    EXPECT_EQ(Animation3D::sample(std::vector<Animation3DData::Vec3Key>{}, 0.5f), Vec3::ZERO);
}

TEST(Animation3DTest, CacheKeepsOneClipPerKey) {
    Animation3DCache* cache = Animation3DCache::getInstance();
    Animation3D* first = slide(1, 0, 1);
    Animation3D* second = slide(1, 0, 2);
    cache->addAnimation("a#walk", first);
    EXPECT_EQ(cache->getAnimation("a#walk"), first);
    EXPECT_EQ(cache->getAnimation("a#idle"), nullptr);
    cache->addAnimation("a#walk", second);
    EXPECT_EQ(cache->getAnimation("a#walk"), second);
    // The second add replaced the first clip under the key. The count also needs the shared cache
    // to be empty at the start, so the test must empty it again at the end.
    EXPECT_EQ(cache->size(), 1u);
    cache->removeAllAnimations();
    EXPECT_EQ(cache->getAnimation("a#walk"), nullptr);
}

class Animate3DTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        arm.id = "arm";
        skeleton = Skeleton3D::create({&arm});
        sprite = Sprite3D::create();
        sprite->skeletonState().setSkeleton(skeleton);
        scene->addChild(sprite);
        savedTransition = Animate3D::getTransitionTime();
    }
    void TearDown() override {
        arm.children.clear();
        Animate3D::setTransitionTime(savedTransition);
        HeadlessEngineTest::TearDown();
    }
    // The arm's blended x this frame, as the sprite would draw it.
    float armX() {
        float t[3];
        skeleton->getBoneByName("arm")->getAnimationValue(t, nullptr, nullptr, nullptr);
        return t[0];
    }
    void stepAll(std::initializer_list<Animate3D*> actions, float dt) {
        // Keep this order: the bones are updated first, then the clips set their values, and armX
        // reads them before the next update.
        skeleton->updateBoneMatrix();
        for (Animate3D* a : actions) a->step(dt);
    }

    NodeData arm;
    Skeleton3D* skeleton = nullptr;
    Sprite3D* sprite = nullptr;
    float savedTransition = 0.0f;
};

TEST_F(Animate3DTest, SpeedScalesTheClipsTime) {
    struct Case {
        float speed, after, expectedX, duration;
    };
    // Speed divides the duration, and a negative speed plays backwards. After 0.5 s of a 2 s clip,
    // speed 1 has played a quarter (2.5), speed 2 a half (5), and speed -1 stands at three
    // quarters (7.5). The elapsed time stays in real seconds.
    for (const Case& c : {Case{1.0f, 0.5f, 2.5f, 2.0f}, Case{2.0f, 0.5f, 5.0f, 1.0f}, Case{-1.0f, 0.5f, 7.5f, 2.0f}}) {
        Animate3D* animate = Animate3D::create(slide(2.0f, 0.0f, 10.0f));
        animate->setSpeed(c.speed);
        EXPECT_FLOAT_EQ(animate->getDuration(), c.duration);
        animate->startWithTarget(sprite);
        // The first step puts the clip at its beginning, so the time under test goes into a second
        // one.
        stepAll({animate}, 0.0f);
        stepAll({animate}, c.after);
        EXPECT_NEAR(armX(), c.expectedX, 1e-4f) << c.speed;
        EXPECT_FLOAT_EQ(animate->getElapsed(), c.after);
        animate->stop();
    }
}

TEST_F(Animate3DTest, ANewClipFadesInWhileTheOldOneFadesOut) {
    Animate3D::setTransitionTime(0.5f);
    Animate3D* walk = Animate3D::create(slide(10.0f, 4.0f, 4.0f));
    Animate3D* idle = Animate3D::create(slide(10.0f, 0.0f, 0.0f));
    walk->startWithTarget(sprite);
    stepAll({walk}, 0.0f);
    EXPECT_EQ(walk->getState(), Animate3D::State::Running);
    EXPECT_NEAR(armX(), 4.0f, 1e-5f);

    idle->startWithTarget(sprite);
    EXPECT_EQ(walk->getState(), Animate3D::State::FadeOut);
    EXPECT_EQ(idle->getState(), Animate3D::State::FadeIn);
    EXPECT_EQ(Animate3D::runningOn(sprite), idle);
    // Weights over the fade: the walk's share of x 4 shrinks in even steps.
    for (float expected : {4.0f, 3.0f, 2.0f, 1.0f}) {
        // The idle clip stays at x 0, so the arm's x is 4 times the walk's weight. A step of 0.125
        // s is a quarter of the 0.5 s fade, which takes the weight from 1 to 0.75, 0.5 and 0.25;
        // the step after the loop brings it to 0.
        stepAll({walk, idle}, expected == 4.0f ? 0.0f : 0.125f);
        EXPECT_NEAR(armX(), expected, 1e-4f);
        EXPECT_NEAR(walk->getWeight() + idle->getWeight(), 1.0f, 1e-5f);
        EXPECT_FALSE(walk->isDone());
    }
    stepAll({walk, idle}, 0.125f);
    EXPECT_TRUE(walk->isDone());
    EXPECT_EQ(idle->getState(), Animate3D::State::Running);
    EXPECT_NEAR(armX(), 0.0f, 1e-4f);
}

TEST_F(Animate3DTest, WithoutTransitionTheOldClipEndsAtOnce) {
    Animate3D::setTransitionTime(0.0f);
    Animate3D::setTransitionTime(-1.0f);  // refused
    EXPECT_EQ(Animate3D::getTransitionTime(), 0.0f);
    Animate3D* walk = Animate3D::create(slide(10.0f, 4.0f, 4.0f));
    Animate3D* idle = Animate3D::create(slide(10.0f, 1.0f, 1.0f));
    walk->startWithTarget(sprite);
    idle->startWithTarget(sprite);
    // A step of no length is enough to end the walk, and the arm has the idle's x of 1 with no
    // share of the walk's 4.
    stepAll({walk, idle}, 0.0f);
    EXPECT_TRUE(walk->isDone());
    EXPECT_NEAR(armX(), 1.0f, 1e-5f);
}

TEST_F(Animate3DTest, RunsThroughTheActionManagerAndMovesAttachNodes) {
    Node* hand = sprite->getAttachNode("arm");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(sprite->getAttachNode("leg"), nullptr);
    sprite->runAction(Animate3D::create(slide(1.0f, 0.0f, 6.0f)));
    // Thirty of the 31 frames move the clip, which is 0.5 s and x 3. A frame is worth 0.1, so the
    // tolerance allows about two frames either way.
    runFrames(31, 1.0f / 60.0f);  // the first frame starts the clip at its beginning
    EXPECT_NEAR(hand->getPosition3D().x, 3.0f, 0.25f);
    // Now 70 frames, about 1.17 s, have moved the 1 s clip: it has ended and left the action
    // manager.
    runFrames(40, 1.0f / 60.0f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Animate3D::runningOn(sprite), nullptr);
}

TEST_F(Animate3DTest, WithoutASkeletonTheClipMovesNodesByName) {
    Sprite3D* plain = Sprite3D::create();
    Node* child = Node::create();
    child->setName("arm");
    plain->addChild(child);
    scene->addChild(plain);
    Animate3D* animate = Animate3D::create(slide(1.0f, 0.0f, 8.0f));
    animate->startWithTarget(plain);
    animate->step(0.0f);
    animate->step(0.5f);
    EXPECT_NEAR(child->getPosition3D().x, 4.0f, 1e-4f);
    animate->stop();
}

}  // namespace
