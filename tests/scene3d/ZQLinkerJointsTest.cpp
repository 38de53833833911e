// Joints of linker entities between two bodies: a hinge turns about its world axis however
// the first body is turned; a fixed joint holds the pair's relative pose while they move
// and, unlike the point joint and the hinge, still lets the two collide.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "components/ZQComponentPhysics3D.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityLinkerCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/physics/ZQBullet.h"
#include "schema/ZQAttributeEntityAsset.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelEntityLinker.h"
#include "schema/ZQModelScene.h"
#include "tests/scene3d/ZQPhysicsFixture.h"

namespace {

using cocos2d::Vec3;

// Copies the numbers without any change of unit, which is all a direction such as a hinge's world
// axis needs.
btVector3 bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

// Fixture for joints between two bodies. A test places two entities, gives each a body, names them
// as the ends of a linker model through link(), and then opens the scene; after one step
// linkerOf() and rigid() reach the live joint and the Bullet bodies.
class ZQLinkerJointsTest : public zqtest::PhysicsFixture {
protected:
    // With gravity at zero, bodies move only by the velocities and motors a test sets, so a pose
    // can be compared without a fall mixed into it.
    void SetUp() override {
        PhysicsFixture::SetUp();
        zqtest::setVector(*sceneModel, "Gravity", Vec3());
    }
    // The place is in model units, like those given to place(). The tests call this before open(),
    // so the joint is made along with the scene.
    void link(const std::string& type, const std::string& axis, const Vec3& at,
              const std::shared_ptr<ZQModelEntityAsset>& a, const std::shared_ptr<ZQModelEntityAsset>& b) {
        auto model = ZQModelEntityLinker::create("Joint");
        zqtest::setText(*model, "Type", type);
        zqtest::setText(*model, "Hinge Axis", axis);
        model->setPosition(at);
        static_cast<ZQAttributeEntityAsset*>(model->attribute("Entity A"))->setValue(a);
        static_cast<ZQAttributeEntityAsset*>(model->attribute("Entity B"))->setValue(b);
        sceneModel->addChild(model, true);
    }
    // Null unless the entity has exactly one linker, so a caller's null check also catches a joint
    // made twice.
    ZQEntityLinkerCc* linkerOf(const std::shared_ptr<ZQModelEntityAsset>& entity) const {
        const auto linkers = ZQEntityLinkerCc::linkersOf(entityOf(entity));
        return linkers.size() == 1 ? linkers.front() : nullptr;
    }
    // Only for an entity that was given a body, and only once the scene is open: the physics
    // component is used without a check.
    btRigidBody* rigid(const std::shared_ptr<ZQModelEntityAsset>& entity) const {
        return physicsOf(entity)->rigidBody();
    }
};

// A static post turned as given, a ball hinged to it at the ball's centre: both frames of the
// hinge name the world axis, and the motor spins the ball about it, in place.
TEST_F(ZQLinkerJointsTest, AHingeTurnsAboutItsWorldAxisWhateverTheFirstBodysTurn) {
    struct Case {
        const char* what;
        Vec3 postTurn;  // degrees
        const char* axis;
        Vec3 worldAxis;
    } cases[] = {
        {"an unturned post, about y", Vec3(), "kY", Vec3(0, 1, 0)},
        {"a post turned a quarter about z, about y", Vec3(0, 0, 90), "kY", Vec3(0, 1, 0)},
        {"a post turned a quarter about z, about x", Vec3(0, 0, 90), "kX", Vec3(1, 0, 0)},
        {"a post turned about two axes, about z", Vec3(30, 45, 0), "kZ", Vec3(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp for the test, so each case first tears that scene
        // down and builds a fresh one; the last scene is left to the framework's own TearDown.
        TearDown();
        SetUp();
        auto post = place(nullptr, "Post", Vec3(0, 2, 0));
        post->setRotation(c.postTurn);
        body(post, "kStatic", "kCubeShape", Vec3(0.2f, 0.2f, 0.2f));
        auto ball = place(nullptr, "Ball", Vec3(0, 2, 2));
        body(ball, "kDynamic", "kSphereShape", Vec3(0.5f, 0.5f, 0.5f));
        // The joint lies at the ball's centre, (0, 2, 2), so the motor can turn the ball without
        // carrying it round.
        link("kHinge", c.axis, Vec3(0, 2, 2), post, ball);
        open();
        steps(1);
        ZQEntityLinkerCc* linker = linkerOf(ball);
        ASSERT_NE(linker, nullptr);
        auto* hinge = dynamic_cast<btHingeConstraint*>(linker->constraint());
        ASSERT_NE(hinge, nullptr);
        // A Bullet hinge turns about the z axis of its frames, hence column 2. Each frame is local
        // to its body, so the body's basis has to bring the axis into the world before it can be
        // compared.
        const btVector3 axisOfA = rigid(post)->getWorldTransform().getBasis() * hinge->getAFrame().getBasis().getColumn(2);
        const btVector3 axisOfB = rigid(ball)->getWorldTransform().getBasis() * hinge->getBFrame().getBasis().getColumn(2);
        // For unit vectors the dot product is 1 or -1 when they are parallel; the absolute value
        // accepts an axis pointing either way.
        EXPECT_NEAR(std::fabs(axisOfA.dot(bt(c.worldAxis))), 1.0f, 1e-4f) << "the post's frame";
        EXPECT_NEAR(std::fabs(axisOfB.dot(bt(c.worldAxis))), 1.0f, 1e-4f) << "the ball's frame";

        // The impulse limit is set high so that the ball is up to the wanted 3 radians a second
        // well within the 30 steps.
        linker->setMaxMotorImpulse(100.0f);
        linker->setMotorVelocity(3.0f);
        linker->enableMotor(true);
        steps(30);
        const Vec3 spin = physicsOf(ball)->angularVelocity();
        EXPECT_NEAR(std::fabs(spin.dot(c.worldAxis)), 3.0f, 0.3f) << "spins about the axis";
        // Takes the part along the axis out of the spin; what is left is any turning about another
        // axis.
        EXPECT_NEAR((spin - c.worldAxis * spin.dot(c.worldAxis)).length(), 0.0f, 0.05f) << "and about no other";
        // Entity positions are in scene units, 50 to a model unit: (0, 2, 2) becomes (0, 100,
        // 100).
        zqtest::expectNear(entityOf(ball)->getPosition3D(), Vec3(0, 100, 100), "in place");
    }
}

// Two free blocks joined by a fixed joint, one pushed and spun: the other keeps its place
// and turn relative to the first.
TEST_F(ZQLinkerJointsTest, AFixedJointHoldsThePairsRelativePose) {
    auto base = place(nullptr, "Base", Vec3(0, 2, 0));
    body(base, "kDynamic", "kCubeShape", Vec3(0.4f, 0.4f, 0.4f));
    auto arm = place(nullptr, "Arm", Vec3(1, 2, 0));
    // The arm starts turned and the joint sits halfway between the blocks, so the pose to be held
    // has both an offset and a rotation.
    arm->setRotation(Vec3(0, 0, 30));
    body(arm, "kDynamic", "kCubeShape", Vec3(0.4f, 0.4f, 0.4f));
    link("kFixed", "kY", Vec3(0.5f, 2, 0), base, arm);
    open();
    steps(1);
    ASSERT_NE(linkerOf(arm), nullptr);
    ASSERT_NE(linkerOf(arm)->constraint(), nullptr);
    // The arm's pose in the base's own frame: motion the two share cancels out, and only a change
    // between them shows.
    const btTransform before = rigid(base)->getWorldTransform().inverse() * rigid(arm)->getWorldTransform();
    // Only the base is pushed; the arm can follow through the joint alone.
    physicsOf(base)->setLinearVelocity(Vec3(1, 0.5f, 0));
    physicsOf(base)->setAngularVelocity(Vec3(0, 2, 1));
    steps(60);
    const btTransform after = rigid(base)->getWorldTransform().inverse() * rigid(arm)->getWorldTransform();
    // Without this check a pair that never moved would pass the two below.
    EXPECT_GT(rigid(base)->getWorldTransform().getOrigin().distance(btVector3(0, 2, 0)), 0.2f) << "the pair moved";
    EXPECT_LT(after.getOrigin().distance(before.getOrigin()), 0.02f) << "the arm's place on the base";
    // The angle is in radians, so 0.02 is a little over one degree.
    EXPECT_LT(after.getRotation().angleShortestPath(before.getRotation()), 0.02f) << "the arm's turn on the base";
}

TEST_F(ZQLinkerJointsTest, OnlyAFixedJointLetsItsBodiesCollide) {
    struct Case {
        const char* type;
        bool collide;
    } cases[] = {{"kFixed", true}, {"kPoint", false}, {"kHinge", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TearDown();
        SetUp();
        auto left = place(nullptr, "Left", Vec3(0, 2, 0));
        body(left, "kDynamic", "kCubeShape", Vec3(0.5f, 0.5f, 0.5f));
        auto right = place(nullptr, "Right", Vec3(0.8f, 2, 0));
        body(right, "kDynamic", "kCubeShape", Vec3(0.5f, 0.5f, 0.5f));
        link(c.type, "kZ", Vec3(0.4f, 2, 0), left, right);
        open();
        steps(1);
        ASSERT_NE(linkerOf(right), nullptr);
        ASSERT_NE(linkerOf(right)->constraint(), nullptr);
        // Asks Bullet whether the pair may collide at all, not whether it touches now. The answer
        // is kept on each body, so both directions are checked.
        EXPECT_EQ(rigid(left)->checkCollideWith(rigid(right)), c.collide);
        EXPECT_EQ(rigid(right)->checkCollideWith(rigid(left)), c.collide);
    }
}

}  // namespace
