// The 3D movement components on bodies: velocities forced on some axes, the pursuit of a
// target by velocity, and the direct move of a body the world does not move.
#include <gtest/gtest.h>

#include "components/ZQComponentPhysics3D.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentMove3D.h"
#include "schema/ZQModelComponentPhysics3DMove.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelScene.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "tests/scene3d/ZQPhysicsFixture.h"

namespace {

// Runs the movement components without gravity, so the velocities read back come from the
// components or the test itself. Models and bodies are put together first, then open() and one
// step bring the scene up. After that a test finds the running component by its model and hands it
// input through onBool or onVec3, mostly with one more step before it reads the result.
class ZQMoveComponentsTest : public zqtest::PhysicsFixture {};

TEST_F(ZQMoveComponentsTest, Physics3DMoveForcesOnlyTheAxesItNamesForItsDuration) {
    zqtest::setVector(*sceneModel, "Gravity", cocos2d::Vec3(0, 0, 0));
    auto crate = place(nullptr, "Crate", cocos2d::Vec3());
    body(crate, "kDynamic", "kCubeShape", cocos2d::Vec3(0.5f, 0.5f, 0.5f));
    auto move = ZQModelComponentPhysics3DMove::create("Push");
    zqtest::setVector(*move, "Linear Velocity", cocos2d::Vec3(0, 3, 0));
    // With a duration of 0 the push ends by itself: one step after it is switched on, the velocity
    // is applied and the component is disabled again.
    zqtest::setNumber(*move, "Duration", 0.0f);
    crate->asset()->addChild(move, true);
    open();
    steps(1);
    ZQComponentPhysics3D* physics = physicsOf(crate);
    // The push asks for (0, 3, 0). Its zero x leaves this 2 alone, so the body ends with x 2 and y
    // 3.
    physics->setLinearVelocity(cocos2d::Vec3(2, 0, 0));
    ZQComponent* push = entityOf(crate)->componentByModel(move.get());
    push->onBool(nullptr, move->attribute("Enabled"), true);
    steps(1);
    EXPECT_FLOAT_EQ(physics->linearVelocity().x, 2.0f);
    EXPECT_FLOAT_EQ(physics->linearVelocity().y, 3.0f);
    EXPECT_FALSE(push->isEnabled());
    // The push is disabled by now, yet this input reaches the body at once, with no step in
    // between.
    push->onVec3(nullptr, move->attribute("Angular Velocity"), cocos2d::Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(physics->angularVelocity().y, 1.0f);
}

TEST_F(ZQMoveComponentsTest, Move3DPursuesByVelocityOrMovesABodyTheWorldDoesNotMove) {
    zqtest::setVector(*sceneModel, "Gravity", cocos2d::Vec3(0, 0, 0));
    auto dynamic = place(nullptr, "Balloon", cocos2d::Vec3());
    body(dynamic, "kDynamic", "kSphereShape", cocos2d::Vec3(0.5f, 0.5f, 0.5f));
    auto pursue = ZQModelComponentMove3D::create("Pursue");
    zqtest::setNumber(*pursue, "Force", 1.0f);
    dynamic->asset()->addChild(pursue, true);
    auto kinematic = place(nullptr, "Lift", cocos2d::Vec3(4, 0, 0));
    body(kinematic, "kKinematic", "kCubeShape", cocos2d::Vec3(0.5f, 0.5f, 0.5f));
    auto jump = ZQModelComponentMove3D::create("Jump");
    kinematic->asset()->addChild(jump, true);
    open();
    steps(1);
    entityOf(dynamic)->componentByModel(pursue.get())->onVec3(nullptr, pursue->attribute("Position"),
                                                             cocos2d::Vec3(0, 50, 0));
    entityOf(kinematic)->componentByModel(jump.get())->onVec3(nullptr, jump->attribute("Position"),
                                                             cocos2d::Vec3(0, 50, 0));
    steps(1);
    // 50 scene units above with gain 1: one physics unit a second upwards.
    EXPECT_NEAR(physicsOf(dynamic)->linearVelocity().y, 1.0f, 0.05f);
    // The input is an offset from the start, in scene units: 4 model units are 200 in the scene,
    // and (200, 0, 0) plus (0, 50, 0) is covered within one step.
    EXPECT_EQ(entityOf(kinematic)->getPosition3D(), cocos2d::Vec3(200, 50, 0));
}

}  // namespace
