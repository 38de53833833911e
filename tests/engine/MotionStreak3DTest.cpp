// The 3D motion streak: when the head leaves a point (the minimum segment), how points
// fade and go, the bound on their number, and the ribbon's quads across the sweep axis.
#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/MotionStreak3D.h"
#include "engine/renderer/Texture2D.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using cocos2d::MotionStreak3D;
using cocos2d::Vec3;

class MotionStreak3DTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        texture = new cocos2d::Texture2D();
    }
    void TearDown() override {
        texture->release();
        HeadlessEngineTest::TearDown();
    }
    // A streak under the running scene, updated by the scheduler.
    MotionStreak3D* streak(float fade, float minSeg, float stroke = 10.0f) {
        MotionStreak3D* made = MotionStreak3D::create(fade, minSeg, stroke, cocos2d::Color3B(255, 0, 0), texture);
        scene->addChild(made);
        return made;
    }

    cocos2d::Texture2D* texture = nullptr;
};

TEST_F(MotionStreak3DTest, TheHeadLeavesAPointOnlyOnceItIsAMinimumSegmentAway) {
    struct Row {
        float step;     // how far the head moves each frame
        size_t points;  // points after five frames
    };
    // Minimum segment 10: steps of 4 leave a point every third frame, steps of 10 every frame.
    const Row rows[] = {{0.0f, 1}, {4.0f, 2}, {9.99f, 3}, {10.0f, 5}, {25.0f, 5}};
    for (const Row& row : rows) {
        MotionStreak3D* made = streak(10.0f, 10.0f);
        for (int frame = 0; frame < 5; ++frame) {
            made->setPosition3D(Vec3(row.step * static_cast<float>(frame), 0.0f, 0.0f));
            runFrames(1);
        }
        EXPECT_EQ(made->getPoints().size(), row.points) << "step " << row.step;
        // The node itself stays at the origin of its parent: the head moves, not the node.
        EXPECT_EQ(made->getPosition(), cocos2d::Vec2::ZERO);
        EXPECT_EQ(made->getPosition3D(), Vec3(row.step * 4.0f, 0.0f, 0.0f));
        made->removeFromParent();
    }
}

TEST_F(MotionStreak3DTest, PointsFadeOverTheFadeTimeAndThenGo) {
    MotionStreak3D* made = streak(1.0f, 1.0f);
    made->setOpaque(false);
    made->setPosition3D(Vec3(0, 0, 0));
    made->update(0.0f);
    made->setPosition3D(Vec3(0, 0, 20));
    made->update(0.5f);
    ASSERT_EQ(made->getPoints().size(), 2u);
    std::vector<cocos2d::V3F_C4B_T2F_Quad> quads = made->buildQuads(cocos2d::Mat4::IDENTITY);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].bl.colors.a, 128, 1);  // half way through its fade
    EXPECT_EQ(quads[0].tl.colors.a, 255);       // just left
    EXPECT_EQ(quads[0].bl.colors.r, 255);
    EXPECT_EQ(quads[0].bl.colors.g, 0);
    // An opaque streak keeps full alpha until the point goes.
    made->setOpaque(true);
    EXPECT_EQ(made->buildQuads(cocos2d::Mat4::IDENTITY)[0].bl.colors.a, 255);

    made->update(0.5f);  // the first point has lived its second: gone
    ASSERT_EQ(made->getPoints().size(), 1u);
    EXPECT_EQ(made->getPoints()[0].position, Vec3(0, 0, 20));
    EXPECT_TRUE(made->buildQuads(cocos2d::Mat4::IDENTITY).empty());
    made->update(1.0f);  // the head stands still: the old point goes, a new one is left there
    ASSERT_EQ(made->getPoints().size(), 1u);
    EXPECT_EQ(made->getPoints()[0].age, 0.0f);
}

TEST_F(MotionStreak3DTest, TheNumberOfPointsIsBounded) {
    struct Row {
        float fade;
        size_t maxPoints;
    };
    const Row rows[] = {{0.5f, 32}, {2.0f, 122}, {3600.0f, MotionStreak3D::kMaxPointsLimit}};
    for (const Row& row : rows) {
        MotionStreak3D* made = streak(row.fade, 1.0f);
        EXPECT_EQ(made->getMaxPoints(), row.maxPoints) << "fade " << row.fade;
        for (size_t i = 0; i < row.maxPoints + 50; ++i) {
            made->setPosition3D(Vec3(static_cast<float>(i) * 2.0f, 0, 0));
            made->update(0.0f);
        }
        ASSERT_EQ(made->getPoints().size(), row.maxPoints);
        // The oldest went first: the newest point is the head.
        EXPECT_EQ(made->getPoints().back().position.x, static_cast<float>(row.maxPoints + 49) * 2.0f);
        made->removeFromParent();
    }
}

TEST_F(MotionStreak3DTest, TheRibbonSpreadsAcrossTheSweepAxisTheHeadHadAtEachPoint) {
    MotionStreak3D* made = streak(5.0f, 1.0f, 10.0f);
    made->setSweepAxis(Vec3(1, 0, 0));
    made->setPosition3D(Vec3(0, 0, 0));
    made->update(0.1f);
    made->setSweepAxis(Vec3(0, 0, 1));  // turned a quarter: the next point spreads along z
    made->setPosition3D(Vec3(0, 0, -20));
    made->update(0.1f);
    cocos2d::Mat4 moved;
    cocos2d::Mat4::createTranslation(Vec3(100, 0, 0), &moved);
    const std::vector<cocos2d::V3F_C4B_T2F_Quad> quads = made->buildQuads(moved);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].bl.vertices, Vec3(95, 0, 0));
    EXPECT_EQ(quads[0].br.vertices, Vec3(105, 0, 0));
    EXPECT_EQ(quads[0].tl.vertices, Vec3(100, 0, -25));
    EXPECT_EQ(quads[0].tr.vertices, Vec3(100, 0, -15));
    EXPECT_EQ(quads[0].bl.texCoords.v, 0.0f);
    EXPECT_EQ(quads[0].tr.texCoords.v, 1.0f);
    EXPECT_EQ(quads[0].br.texCoords.u, 1.0f);
}

TEST_F(MotionStreak3DTest, NoStreakWithoutTextureOrFade) {
    EXPECT_EQ(MotionStreak3D::create(1.0f, 10.0f, 30.0f, cocos2d::Color3B::WHITE, nullptr), nullptr);
    EXPECT_EQ(MotionStreak3D::create(0.0f, 10.0f, 30.0f, cocos2d::Color3B::WHITE, texture), nullptr);
}

}  // namespace
