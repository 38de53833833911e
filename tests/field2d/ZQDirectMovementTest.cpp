// Direct movement on a headless field: a character whose settings say "Direct Movement"
// hangs on a mouse joint that pulls it to its target instead of being driven. A move shifts
// the target by the move times "Max Speed" and the character follows it, against gravity;
// switched off, the joint lets go and the character falls; switched on again, it holds the
// character where it then is. Forced movement carries the target along the game's
// direction, and "Auto Tilt" leans a moving character into its motion.
#include <gtest/gtest.h>

#include <box2d/b2_mouse_joint.h>

#include "game2d/physics/ZQBox2DNumbers.h"
#include "model/ZQAttributeBool.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using cocos2d::Vec2;
using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

constexpr float kHoverY = 300.0f;  // where the character is placed, well above the ground

class ZQDirectMovementTest : public ZQFieldTestBase {
protected:
    // A character on a mouse joint, placed in the air; the world moves at `gameSpeed`.
    void playDirect(float gameSpeed, bool forced, bool autoTilt) {
        world::set<ZQAttributeFloat>(*world, "Game Speed Min", gameSpeed);
        world::set<ZQAttributeFloat>(*world, "Game Speed Max", gameSpeed);
        world::CharacterMovement movement;
        movement.directMovement = true;
        movement.forcedMovement = forced;
        movement.fixedRotation = false;
        movement.maxSpeed = Vec2(2.0f, 2.0f);
        addGroundAndCharacter(movement);
        world::set<ZQAttributeBool>(*hero, "Auto Tilt", autoTilt);
        initial->childrenOfType<ZQModelObjectAssetCharacter>().front()->setPosition(Vec2(kCharacterX, kHoverY));
        ASSERT_NE(playWorld(), nullptr);
        ASSERT_NE(character(), nullptr);
        ASSERT_NE(character()->mouseJoint(), nullptr) << "direct movement hangs the character on a joint";
    }
    Vec2 position() const { return character()->getPosition(); }
    Vec2 jointTarget() const {
        const b2Vec2 target = character()->mouseJoint()->GetTarget();
        return Vec2(target.x * zqb2::kUnitsPerMetre, target.y * zqb2::kUnitsPerMetre);
    }
    float bottom() const { return character()->getPositionY() - kCharacterSize / 2.0f; }
};

TEST_F(ZQDirectMovementTest, TheJointPullsTheCharacterToItsTargetAndMovesShiftTheTarget) {
    ASSERT_NO_FATAL_FAILURE(playDirect(0.0f, false, false));
    runFrames(30);
    EXPECT_NEAR(position().x, kCharacterX, 2.0f);
    EXPECT_NEAR(position().y, kHoverY, 2.0f) << "held in the air against gravity";
    EXPECT_FLOAT_EQ(character()->mouseJoint()->GetMaxForce(), ZQPObjectAssetCharacter::kMouseJointForce);

    // A move of (30, -20) at "Max Speed" (2, 2) shifts the target by (60, -40).
    character()->moveBy(30.0f, -20.0f);
    EXPECT_EQ(character()->state(), kZQPObjectStateActive);
    runFrames(60);
    EXPECT_NEAR(jointTarget().x, kCharacterX + 60.0f, 1e-2f);
    EXPECT_NEAR(jointTarget().y, kHoverY - 40.0f, 1e-2f);
    EXPECT_NEAR(position().x, kCharacterX + 60.0f, 2.0f);
    EXPECT_NEAR(position().y, kHoverY - 40.0f, 2.0f);

    character()->moveBy(0.0f, 0.0f);
    EXPECT_EQ(character()->state(), kZQPObjectStateNormal) << "a move of nothing stops it";
    runFrames(30);
    EXPECT_NEAR(position().x, kCharacterX + 60.0f, 2.0f);
    EXPECT_NEAR(position().y, kHoverY - 40.0f, 2.0f);
}

TEST_F(ZQDirectMovementTest, SwitchedOffTheJointLetsGoAndSwitchedOnItHoldsTheCharacterWhereItIs) {
    ASSERT_NO_FATAL_FAILURE(playDirect(0.0f, false, false));
    runFrames(10);
    character()->setMovementEnabled(false);
    EXPECT_EQ(character()->mouseJoint()->GetMaxForce(), 0.0f);
    runFrames(90);
    EXPECT_NEAR(bottom(), kGroundTop, 3.0f) << "left to gravity, it fell to the ground";
    EXPECT_NEAR(jointTarget().y, kHoverY, 1e-2f) << "the target stayed where it was";

    character()->setMovementEnabled(true);
    EXPECT_FLOAT_EQ(character()->mouseJoint()->GetMaxForce(), ZQPObjectAssetCharacter::kMouseJointForce);
    runFrames(60);
    EXPECT_NEAR(bottom(), kGroundTop, 3.0f) << "held where it was, not pulled back up";
    EXPECT_NEAR(position().x, kCharacterX, 3.0f);
}

// The forced target moves at the game speed (3 units a frame to the right) and the
// character follows it. Auto tilt leans it into the motion: clockwise, at most a quarter
// turn; a still character, or one without auto tilt, stays upright.
TEST_F(ZQDirectMovementTest, ForcedMovementCarriesTheTargetAndAutoTiltLeansIntoTheMotion) {
    struct Case {
        const char* what;
        float gameSpeed;
        bool autoTilt;
        float leastLean, mostLean;  // degrees, clockwise
    };
    const Case cases[] = {
        {"moving, tilting", 3.0f, true, 10.0f, 90.0f},
        {"still, tilting", 0.0f, true, -1.0f, 1.0f},
        {"moving, upright", 3.0f, false, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(playDirect(c.gameSpeed, true, c.autoTilt));
        const Vec2 start = jointTarget();
        runFrames(60);
        const float travelled = c.gameSpeed * 60.0f;
        EXPECT_NEAR(jointTarget().x, start.x + travelled, 1e-2f);
        EXPECT_NEAR(position().x, jointTarget().x, 20.0f) << "the character follows its target";
        EXPECT_NEAR(position().y, kHoverY, 10.0f);
        EXPECT_GE(character()->getRotation(), c.leastLean);
        EXPECT_LE(character()->getRotation(), c.mostLean);
    }
}

}  // namespace
