// A character joined to a wheel by a motor linker walks into a teleport: both arrive at the
// partner, in the same layout (the wheel shifted by as much as the character), joined by a
// new motor that turns as the linker says. A button-driven motor is handed to the input
// controller again, in place of the one that went with the character left behind, and
// the motor keys turn it.
#include <gtest/gtest.h>

#include <box2d/b2_revolute_joint.h>

#include <cmath>

#include "game2d/ZQPObjectAssetTeleport.h"
#include "game2d/ZQPObjectAssetUnit.h"
#include "schema/ZQModelLinker.h"
#include "schema/ZQModelObjectTeleport.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using cocos2d::Vec2;
using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

constexpr float kExitDistance = 800.0f;
constexpr float kWheelOffset = 60.0f;  // beside the character, to its right

class ZQTeleportLinkedPairTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        holdStill(*world);
        addGroundAndCharacter(standingStill());
    }
    void addTeleport(const Vec2& position) {
        auto teleport = ZQModelObjectTeleport::create();
        teleport->setPosition(position);
        world::set<ZQAttributeFloat>(*teleport, "Group ID", 1.0f);
        world::set<ZQAttributeFloat>(*teleport, "Search Radius", 1000.0f);
        initial->addChild(teleport, true);
    }
    // The motor joint on the character's body that joins it to `other`, or null.
    static b2RevoluteJoint* motorBetween(ZQPObject* character, ZQPObject* other) {
        if (!character->physicsBody() || !other->physicsBody()) return nullptr;
        for (b2JointEdge* edge = character->physicsBody()->GetJointList(); edge; edge = edge->next)
            if (edge->other == other->physicsBody() && edge->joint->GetType() == e_revoluteJoint)
                return static_cast<b2RevoluteJoint*>(edge->joint);
        return nullptr;
    }
};

TEST_F(ZQTeleportLinkedPairTest, TheWheelOfATeleportedCharacterArrivesWithItOnANewMotor) {
    struct Case {
        const char* what;
        bool buttonActivated;
        float speed;
    };
    const Case cases[] = {{"a running motor", false, 2.0f}, {"a motor the keys turn", true, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const Vec2 start(kCharacterX, kGroundTop + kCharacterSize / 2.0f);
        auto placedCharacter = initial->childrenOfType<ZQModelObjectAssetCharacter>().front();
        world::UnitKind solid;
        solid.movementType = "kMovementPhysics";
        auto wheelLook = world::obstacleAsset("Wheel", cocos2d::Size(30.0f, 30.0f), world::animation("Wheel Look"));
        auto wheel = world::unitObject(wheelLook, start + Vec2(kWheelOffset, 0.0f), Vec2(1, 1), solid);
        initial->addChild(wheel, true);
        initial->addChild(world::linker(placedCharacter, wheel, c.speed, 50.0f, c.buttonActivated), true);
        addTeleport(start);
        addTeleport(start + Vec2(kExitDistance, 0.0f));
        ASSERT_NE(playWorld(), nullptr);
        runFrames(30);

        ZQPObjectAssetCharacter* arrived = character();
        ASSERT_NE(arrived, nullptr);
        ASSERT_EQ(ZQPInputController::getInstance()->characters().size(), 1u);
        EXPECT_NEAR(arrived->getPositionX(), kCharacterX + kExitDistance, 40.0f) << "the character arrived";
        ZQPObjectAssetUnit* arrivedWheel = nullptr;
        for (ZQPObject* object : objectsOf(wheel))
            if (std::fabs(object->getPositionX() - (kCharacterX + kExitDistance + kWheelOffset)) < 40.0f)
                arrivedWheel = dynamic_cast<ZQPObjectAssetUnit*>(object);
        ASSERT_NE(arrivedWheel, nullptr) << "the wheel arrived beside it";
        EXPECT_NEAR(arrivedWheel->getPositionX() - arrived->getPositionX(), kWheelOffset, 10.0f);

        b2RevoluteJoint* motor = motorBetween(arrived, arrivedWheel);
        ASSERT_NE(motor, nullptr) << "joined again";
        EXPECT_TRUE(motor->IsMotorEnabled());
        EXPECT_FLOAT_EQ(motor->GetMaxMotorTorque(), 50.0f);
        ZQPInputController* input = ZQPInputController::getInstance();
        if (!c.buttonActivated) {
            EXPECT_FLOAT_EQ(motor->GetMotorSpeed(), -c.speed);
            EXPECT_EQ(input->motorCount(), 0u);
            continue;
        }
        EXPECT_EQ(input->motorCount(), 1u) << "the new motor, and only it";
        input->actionPressed(ZQPInputController::kActionMotorForward, nullptr);
        EXPECT_FLOAT_EQ(motor->GetMotorSpeed(), c.speed) << "the motor key turns the new motor";
        input->actionReleased(ZQPInputController::kActionMotorForward, nullptr);
        runFrames(1);  // a release in the frame of its press waits for the frame's end
        EXPECT_FLOAT_EQ(motor->GetMotorSpeed(), 0.0f);
    }
}

}  // namespace
