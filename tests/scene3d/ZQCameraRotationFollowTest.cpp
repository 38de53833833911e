// The camera's rotation follow: towards the turn of the actors (all of them combined, or
// those of one asset) or of the level path (as it goes, kept level, looked at some way
// ahead, leaning into bends ahead), taking its share of the way each step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeStringList.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelLevelBorder.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelScene.h"
#include "tests/scene3d/ZQSceneFixture.h"

namespace {

using cocos2d::Quaternion;
using cocos2d::Vec3;

constexpr float kDegrees = 180.0f / 3.14159265f;

Quaternion aboutY(float degrees) { return Quaternion(Vec3(0, 1, 0), degrees / kDegrees); }
float degreesBetween(const Quaternion& a, const Quaternion& b) { return quaternionAngle(a, b) * kDegrees; }

class ZQCameraRotationFollowTest : public zqtest::SceneFixture {
protected:
    std::shared_ptr<ZQModelCamera> lens = ZQModelCamera::create("Lens");

    void follow(const std::string& rotation) {
        static_cast<ZQAttributeStringList*>(lens->attribute("Rotation Follow"))->setValue(rotation, true);
        sceneModel->addChild(lens, true);
    }
    ZQEntityCameraCc* camera() const { return world->camera(); }
    // The camera node's own turn (what the follow drives).
    Quaternion turn() const { return camera()->getRotationQuat(); }
};

// Two actors turned 90 and 30 degrees about y, and a unit turned 60: every actor combined
// is 120 degrees, the second actor's asset alone 30; the unit is no actor.
TEST_F(ZQCameraRotationFollowTest, TheActorsTurnIsTakenAShareAtATime) {
    struct Case {
        const char* what;
        bool byAssetId;  // else "-3", every actor
        float smooth;
        float afterOneStep;  // degrees turned about y
    } cases[] = {
        {"every actor, at once", false, 1.0f, 120.0f},
        {"every actor, the default share", false, 0.03f, 3.6f},
        {"every actor, half the way", false, 0.5f, 60.0f},
        {"one asset's actors, at once", true, 1.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        lens = ZQModelCamera::create("Lens");
        follow("-3");
        place(nullptr, "Runner", Vec3(0, 0, -2), true)->setRotation(Vec3(0, 90, 0));
        auto second = place(nullptr, "Jumper", Vec3(1, 0, -2), true);
        second->setRotation(Vec3(0, 30, 0));
        place(nullptr, "Crate", Vec3(2, 0, -2))->setRotation(Vec3(0, 60, 0));
        open();
        camera()->setRotationFollowSmooth(0.0f);
        steps(1);  // the entities join, the camera holds still
        ASSERT_LT(degreesBetween(turn(), Quaternion()), 1e-3f) << "not turned before";
        if (c.byAssetId) camera()->setRotationFollow(static_cast<int>(second->asset()->id()));
        camera()->setRotationFollowSmooth(c.smooth);
        steps(1);
        EXPECT_NEAR(degreesBetween(turn(), Quaternion()), c.afterOneStep, 0.01f);
        EXPECT_LT(degreesBetween(turn(), aboutY(c.afterOneStep)), 0.01f) << "about y";
        EXPECT_EQ(camera()->getRotation3D(), Vec3()) << "the script's own turn is apart";
    }
}

TEST_F(ZQCameraRotationFollowTest, WithoutAFollowTheCameraKeepsItsTurn) {
    follow("0");
    place(nullptr, "Runner", Vec3(0, 0, -2), true)->setRotation(Vec3(0, 90, 0));
    open();
    steps(5);
    EXPECT_LT(degreesBetween(turn(), Quaternion()), 1e-3f);
}

// The path runs level along -z for a section, then falls 10 model units over the next 20:
// following it the camera looks down once it is in the fall; looking ahead it looks down
// before the fall, unless the look ahead is kept level.
TEST_F(ZQCameraRotationFollowTest, ThePathsTurnAsItGoesKeptLevelOrAhead) {
    struct Case {
        const char* what;
        const char* follow;
        float advance;     // scene units
        float pathAt;      // where the path is when measured
        bool looksDown;
    } cases[] = {
        {"on the level part", "-1", 0, 500, false},
        {"in the fall", "-1", 0, 1500, true},
        {"before the fall, looking ahead into it", "-1", 1000, 500, true},
        {"before the fall, looking ahead, kept level", "-2", 1000, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        lens = ZQModelCamera::create("Lens");
        static_cast<ZQAttributeFloat*>(lens->attribute("Rotation Advance"))->setValue(c.advance, true);
        follow(c.follow);
        static_cast<ZQAttributeInt*>(sceneModel->attribute("Adding Threshold"))->setValue(3000, true);
        section("Flat", 20.0f);
        auto fall = section("Fall", 20.0f);
        for (const auto& child : fall->children())
            if (auto border = ZQModelLevelBorder::castFrom(child); border && border->position().z != 0.0f)
                border->setPosition(Vec3(0, -10, -20));
        open();
        camera()->setRotationFollowSmooth(1.0f);
        world->setSpeed(c.pathAt / 50.0f);
        steps(51);
        ASSERT_NEAR(world->scenePath()->pathPosition(), c.pathAt, c.pathAt / 50.0f + 1.0f);
        const Vec3 forward = turn().rotate(Vec3(0, 0, -1));
        EXPECT_NEAR(std::fabs(forward.x), 0.0f, 1e-3f) << "no turn sideways";
        if (c.looksDown) EXPECT_LT(forward.y, -0.1f);
        else EXPECT_NEAR(forward.y, 0.0f, 1e-3f);
    }
}

// The path runs straight along -z for a section, then bends left: 600 units ahead of the
// camera lies the bend, and the camera rolls into it (to the left) by "Leaning Factor"
// times the turn it sees ahead, without looking anywhere else.
TEST_F(ZQCameraRotationFollowTest, TheCameraLeansIntoABendAheadByItsLeaningFactor) {
    std::vector<float> rolls;  // degrees, for leaning factors 0, 1 and 2
    for (const float leaning : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(leaning);
        TearDown();
        SetUp();
        lens = ZQModelCamera::create("Lens");
        static_cast<ZQAttributeFloat*>(lens->attribute("Leaning Factor"))->setValue(leaning, true);
        follow("-1");
        static_cast<ZQAttributeInt*>(sceneModel->attribute("Adding Threshold"))->setValue(3000, true);
        section("Straight", 20.0f);
        auto bend = section("Bend", 20.0f);
        for (const auto& child : bend->children())
            if (auto border = ZQModelLevelBorder::castFrom(child); border && border->position().z != 0.0f)
                border->setPosition(Vec3(-10, 0, -20));
        open();
        camera()->setRotationFollowSmooth(1.0f);
        world->setSpeed(10.0f);
        steps(51);
        ASSERT_LT(world->scenePath()->pathPosition() + 600.0f, 1500.0f) << "the bend lies ahead";
        ASSERT_GT(world->scenePath()->pathPosition() + 600.0f, 1000.0f);
        const Vec3 forward = turn().rotate(Vec3(0, 0, -1)), up = turn().rotate(Vec3(0, 1, 0));
        zqtest::expectNear(forward, Vec3(0, 0, -1), "looking along the straight");
        rolls.push_back(std::atan2(up.x, up.y) * kDegrees);
    }
    EXPECT_NEAR(rolls[0], 0.0f, 1e-3f) << "no leaning, no roll";
    // Into the bend, as a rider leans: the camera's top tips towards the inside of the
    // left bend (-x), not away from it.
    EXPECT_LT(rolls[1], -0.5f) << "a roll into the bend";
    EXPECT_NEAR(rolls[2], 2.0f * rolls[1], 0.05f) << "twice the factor, twice the roll";
}

}  // namespace
