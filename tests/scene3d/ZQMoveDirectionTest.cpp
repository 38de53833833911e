// The 3D movement components in the entity's own frame: "Affected Direction" turns the
// physics move's velocities by the entity's rotation and reads the move's "Position" input
// along the entity's starting axes (scale included); the move's "Rotation" input turns the
// entity about x, then y, then z, on top of its starting turn, at once without a dynamic
// body and by an angular velocity with one.
#include <gtest/gtest.h>

#include "components/ZQComponentPhysics3D.h"
#include "engine/math/Quaternion.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentMove3D.h"
#include "schema/ZQModelComponentPhysics3DMove.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelScene.h"
#include "tests/scene3d/ZQPhysicsFixture.h"

namespace {

using cocos2d::Vec3;
using zqtest::expectNear;

class ZQMoveDirectionTest : public zqtest::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        zqtest::setVector(*sceneModel, "Gravity", Vec3());
    }
    // An entity at (2, 0, 0) model units (100 in the scene), turned a quarter about y so that
    // its own z axis points along the world's x axis, with the component model.
    std::shared_ptr<ZQModelEntityAsset> turned(const std::string& name, const std::shared_ptr<ZQModel>& component,
                                               float scale = 1.0f) {
        auto entity = place(nullptr, name, Vec3(2, 0, 0));
        entity->setRotation(Vec3(0, 90, 0));
        entity->setScale(Vec3(scale, scale, scale));
        entity->asset()->addChild(component, true);
        return entity;
    }
    ZQComponent* componentOf(const std::shared_ptr<ZQModelEntityAsset>& entity, const ZQModel& model) const {
        return entityOf(entity)->componentByModel(&model);
    }
};

TEST_F(ZQMoveDirectionTest, APhysicsMoveInTheEntitysDirectionTurnsItsVelocities) {
    struct Case {
        const char* what;
        bool affected;
        Vec3 switchedOn, input;  // body velocity after a step switched on; after the input
    } cases[] = {
        {"in the entity's direction", true, Vec3(3, 0, 0), Vec3(2, 0, 0)},
        {"in the world's direction", false, Vec3(0, 0, 3), Vec3(0, 0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto move = ZQModelComponentPhysics3DMove::create("Push");
        zqtest::setVector(*move, "Linear Velocity", Vec3(0, 0, 3));
        zqtest::setNumber(*move, "Duration", 1.0f);
        zqtest::setFlag(*move, "Affected Direction", c.affected);
        auto sled = turned("Sled", move);
        body(sled, "kDynamic", "kCubeShape", Vec3(0.5f, 0.5f, 0.5f));
        open();
        steps(1);
        ZQComponent* push = componentOf(sled, *move);
        push->onBool(nullptr, move->attribute("Enabled"), true);
        steps(1);
        expectNear(physicsOf(sled)->linearVelocity(), c.switchedOn, "switched on");
        push->onBool(nullptr, move->attribute("Enabled"), false);
        physicsOf(sled)->setLinearVelocity(Vec3());
        push->onVec3(nullptr, move->attribute("Linear Velocity"), Vec3(0, 0, 2));
        expectNear(physicsOf(sled)->linearVelocity(), c.input, "the input");
    }
}

// Without a body the entity jumps to the target: (0, 0, 10) in its own starting frame is 20
// scene units along the world's x for an entity of scale 2; in the world's frame it is 10
// along z.
TEST_F(ZQMoveDirectionTest, AMovesPositionInTheEntitysDirectionFollowsItsStartingAxes) {
    for (const bool affected : {true, false}) {
        SCOPED_TRACE(affected ? "the entity's direction" : "the world's direction");
        TearDown();
        SetUp();
        auto move = ZQModelComponentMove3D::create("Glide");
        zqtest::setFlag(*move, "Affected Direction", affected);
        auto glider = turned("Glider", move, 2.0f);
        open();
        steps(1);
        componentOf(glider, *move)->onVec3(nullptr, move->attribute("Position"), Vec3(0, 0, 10));
        steps(1);
        expectNear(entityOf(glider)->getPosition3D(), affected ? Vec3(120, 0, 0) : Vec3(100, 0, 10), "moved");
        steps(3);
        expectNear(entityOf(glider)->getPosition3D(), affected ? Vec3(120, 0, 0) : Vec3(100, 0, 10), "and stays");
    }
}

// The input turns about x first, then y, then z, after the entity's own starting turn:
// where the entity's up axis (0, 1, 0) ends up tells the order.
TEST_F(ZQMoveDirectionTest, AMovesRotationTurnsAboutXThenYThenZAfterTheStartingTurn) {
    struct Case {
        const char* what;
        bool turnedAtStart;
        Vec3 input;  // degrees
        Vec3 up;     // where (0, 1, 0) points afterwards
    } cases[] = {
        {"a quarter about x", false, Vec3(90, 0, 0), Vec3(0, 0, 1)},
        {"x, then y", false, Vec3(90, 90, 0), Vec3(1, 0, 0)},
        {"x, then z", false, Vec3(90, 0, 90), Vec3(0, 0, 1)},
        {"y, then z", false, Vec3(0, 90, 90), Vec3(-1, 0, 0)},
        {"x, then y, after a starting quarter about y", true, Vec3(90, 90, 0), Vec3(0, 0, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto move = ZQModelComponentMove3D::create("Spin");
        auto spinner = c.turnedAtStart ? turned("Spinner", move) : place(nullptr, "Spinner", Vec3(2, 0, 0));
        if (!c.turnedAtStart) spinner->asset()->addChild(move, true);
        open();
        steps(1);
        componentOf(spinner, *move)->onVec3(nullptr, move->attribute("Rotation"), c.input);
        steps(1);
        expectNear(entityOf(spinner)->getRotationQuat().rotate(Vec3(0, 1, 0)), c.up, "up");
        expectNear(entityOf(spinner)->getPosition3D(), Vec3(100, 0, 0), "in place");
    }
}

// On a dynamic body the move turns by an angular velocity: half the remaining turn in
// degrees, about the axis of the turn.
TEST_F(ZQMoveDirectionTest, AMovesRotationTurnsADynamicBodyByItsAngularVelocity) {
    auto move = ZQModelComponentMove3D::create("Spin");
    zqtest::setNumber(*move, "Force", 1.0f);
    auto wheel = place(nullptr, "Wheel", Vec3(2, 0, 0));
    wheel->asset()->addChild(move, true);
    body(wheel, "kDynamic", "kSphereShape", Vec3(0.5f, 0.5f, 0.5f));
    open();
    steps(1);
    componentOf(wheel, *move)->onVec3(nullptr, move->attribute("Rotation"), Vec3(0, 90, 0));
    steps(1);
    expectNear(physicsOf(wheel)->angularVelocity(), Vec3(0, 45, 0), "half of 90 degrees a second about y");
    expectNear(physicsOf(wheel)->linearVelocity(), Vec3(), "held at its place");
}

}  // namespace
