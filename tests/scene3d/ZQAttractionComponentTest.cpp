// The attraction component: once a target entity arrives it moves its own entity "Speed"
// scene units a step, turning towards the target by the share "Magnitude" a step; "Enabled"
// stops and resumes it; it says whom it follows; a target that leaves the scene, or a
// follower that leaves before its target, ends the following without touching what is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "platform/ZQRandom.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentAttraction.h"
#include "schema/ZQModelEntityAsset.h"
#include "tests/scene3d/ZQPhysicsFixture.h"

namespace {

using cocos2d::Vec3;

// "Seeker" at the origin carries the attraction; "Beacon" stands at (4, 0, -3) model
// units, (200, 0, -150) in the scene, 250 away; "Other" and "Third" stand by.
class ZQAttractionComponentTest : public zqtest::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        zqSrand(7);
        zqSetLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        zqSetLogSink({});
        PhysicsFixture::TearDown();
    }
    void build(float speed, float magnitude) {
        model = ZQModelComponentAttraction::create("Pull");
        zqtest::setNumber(*model, "Speed", speed);
        zqtest::setNumber(*model, "Magnitude", magnitude);
        seekerModel = place(nullptr, "Seeker", Vec3());
        seekerModel->asset()->addChild(model, true);
        beaconModel = place(nullptr, "Beacon", Vec3(4, 0, -3));
        otherModel = place(nullptr, "Other", Vec3(-2, 0, 0));
        thirdModel = place(nullptr, "Third", Vec3(0, 0, 2));
        open();
        steps(1);
        seeker = entityOf(seekerModel);
        beacon = entityOf(beaconModel);
        ASSERT_TRUE(seeker && beacon);
        pull = seeker->componentByModel(model.get());
        ASSERT_NE(pull, nullptr);
    }
    void aimAt(ZQEntityCc* target) { pull->onEntity(nullptr, model->attribute("Target"), target); }
    // Where the seeker stands after each of `count` steps.
    std::vector<Vec3> track(int count) {
        std::vector<Vec3> places;
        for (int i = 0; i < count; ++i) {
            steps(1);
            places.push_back(seeker->getPosition3D());
        }
        return places;
    }

    std::shared_ptr<ZQModelComponentAttraction> model;
    std::shared_ptr<ZQModelEntityAsset> seekerModel, beaconModel, otherModel, thirdModel;
    ZQEntityAssetCc* seeker = nullptr;
    ZQEntityAssetCc* beacon = nullptr;
    ZQComponent* pull = nullptr;
    std::vector<std::string> log;
};

// The first step goes the way the component drew at random: up by half the speed, sideways
// by at most the speed. A full turn ("Magnitude" 1) heads the second step straight at the
// target; no turn (0) keeps the first heading; a half turn closes in on the target.
TEST_F(ZQAttractionComponentTest, StepsOfItsSpeedTurnTowardsTheTargetByItsMagnitude) {
    const Vec3 towardsBeacon = Vec3(200, 0, -150).getNormalized();
    struct Case {
        const char* what;
        float speed, magnitude;
    } cases[] = {{"full turn", 6.0f, 1.0f}, {"no turn", 6.0f, 0.0f}, {"half turn", 10.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        build(c.speed, c.magnitude);
        EXPECT_EQ(track(3), std::vector<Vec3>(3, Vec3())) << "nothing to follow yet";
        aimAt(beacon);
        const std::vector<Vec3> places = track(100);
        const Vec3 first = places[0], second = places[1] - places[0];
        EXPECT_NEAR(first.y, 0.5f * c.speed, 1e-4f);
        EXPECT_NEAR(first.z, 0.0f, 1e-4f);
        EXPECT_LE(std::fabs(first.x), c.speed);
        if (c.magnitude == 1.0f) zqtest::expectNear(second, towardsBeacon * c.speed, "straight at the target");
        if (c.magnitude == 0.0f) zqtest::expectNear(places[99], first * 100.0f, "the first heading, a hundred times");
        if (c.magnitude == 0.5f) {
            float closest = 250.0f;
            for (const Vec3& place : places) closest = std::min(closest, place.distance(Vec3(200, 0, -150)));
            EXPECT_LT(closest, 2.0f * c.speed) << "it reaches the target's neighbourhood";
        }
    }
}

// Any bool switches it: false holds it where it is, true lets it go on.
TEST_F(ZQAttractionComponentTest, EnabledHoldsAndReleasesIt) {
    build(5.0f, 0.5f);
    aimAt(beacon);
    steps(2);
    pull->onBool(nullptr, model->attribute("Enabled"), false);
    const Vec3 held = seeker->getPosition3D();
    EXPECT_EQ(track(5), std::vector<Vec3>(5, held));
    pull->onBool(nullptr, model->attribute("Enabled"), true);
    steps(1);
    EXPECT_NEAR(seeker->getPosition3D().distance(held), 5.0f, 2.5f) << "a step of about its speed";
}

TEST_F(ZQAttractionComponentTest, ItSaysWhichAssetItFollows) {
    build(1.0f, 0.5f);
    aimAt(beacon);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Attrction object recived: start following: Beacon"), 1);
}

// The target leaves: the seeker stops where it is. A seeker that turned to another target,
// or left the scene itself, is not called when its old target goes.
TEST_F(ZQAttractionComponentTest, ATargetThatGoesEndsTheFollowing) {
    build(5.0f, 0.5f);
    aimAt(beacon);
    steps(3);
    beacon->remove();
    steps(2);
    ASSERT_EQ(entityOf(beaconModel), nullptr) << "the beacon has left the scene";
    const Vec3 stopped = seeker->getPosition3D();
    EXPECT_EQ(track(5), std::vector<Vec3>(5, stopped));

    ZQEntityAssetCc* first = entityOf(otherModel);
    ZQEntityAssetCc* later = entityOf(thirdModel);
    aimAt(first);
    aimAt(later);
    first->remove();
    steps(2);
    ASSERT_EQ(entityOf(otherModel), nullptr);
    EXPECT_NE(track(1).back(), stopped) << "still following the later target";
    seeker->remove();
    steps(2);
    ASSERT_EQ(entityOf(seekerModel), nullptr);
    later->remove();
    steps(2);
    EXPECT_EQ(entityOf(thirdModel), nullptr);
}

}  // namespace
