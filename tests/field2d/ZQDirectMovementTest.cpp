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
    void playDirect(float gameSpeed, bool forced, bool autoTilt, Vec2 maxSpeed = Vec2(2.0f, 2.0f)) {
        world::set<ZQAttributeFloat>(*world, "Game Speed Min", gameSpeed);
        world::set<ZQAttributeFloat>(*world, "Game Speed Max", gameSpeed);
        world::CharacterMovement movement;
        movement.directMovement = true;
        movement.forcedMovement = forced;
        movement.fixedRotation = false;
        movement.maxSpeed = maxSpeed;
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

// A move shifts the target by the move times "Max Speed", each axis by its own.
TEST_F(ZQDirectMovementTest, TheJointPullsTheCharacterToItsTargetAndMovesShiftTheTarget) {
    struct Case {
        const char* what;
        Vec2 maxSpeed;
        Vec2 shift;  // of a move of (30, -20)
    };
    const Case cases[] = {
        {"equal axes", Vec2(2.0f, 2.0f), Vec2(60.0f, -40.0f)},
        {"a slower y axis", Vec2(3.0f, 0.5f), Vec2(90.0f, -10.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(playDirect(0.0f, false, false, c.maxSpeed));
        runFrames(30);
        EXPECT_NEAR(position().x, kCharacterX, 2.0f);
        EXPECT_NEAR(position().y, kHoverY, 2.0f) << "held in the air against gravity";
        EXPECT_FLOAT_EQ(character()->mouseJoint()->GetMaxForce(), ZQPObjectAssetCharacter::kMouseJointForce);

        character()->moveBy(30.0f, -20.0f);
        EXPECT_EQ(character()->state(), kZQPObjectStateActive);
        runFrames(60);
        EXPECT_NEAR(jointTarget().x, kCharacterX + c.shift.x, 1e-2f);
        EXPECT_NEAR(jointTarget().y, kHoverY + c.shift.y, 1e-2f);
        EXPECT_NEAR(position().x, kCharacterX + c.shift.x, 2.0f);
        EXPECT_NEAR(position().y, kHoverY + c.shift.y, 2.0f);

        character()->moveBy(0.0f, 0.0f);
        EXPECT_EQ(character()->state(), kZQPObjectStateNormal) << "a move of nothing stops it";
        runFrames(30);
        EXPECT_NEAR(position().x, kCharacterX + c.shift.x, 2.0f);
        EXPECT_NEAR(position().y, kHoverY + c.shift.y, 2.0f);
    }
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

// The forced target moves at the game speed (3 units a frame to the right), and a held move
// direction carries it too, each axis at its own "Max Speed"; the character follows it.
// Auto tilt leans it into the motion: clockwise, at most a quarter turn; a still character,
// or one without auto tilt, stays upright.
TEST_F(ZQDirectMovementTest, ForcedMovementCarriesTheTargetAndAutoTiltLeansIntoTheMotion) {
    struct Case {
        const char* what;
        float gameSpeed;
        bool autoTilt;
        Vec2 move, maxSpeed;
        Vec2 shift;  // of the target over 60 frames
        float leastLean, mostLean;  // degrees, clockwise
    };
    const Case cases[] = {
        {"moving, tilting", 3.0f, true, Vec2::ZERO, Vec2(2.0f, 2.0f), Vec2(180.0f, 0.0f), 10.0f, 90.0f},
        {"still, tilting", 0.0f, true, Vec2::ZERO, Vec2(2.0f, 2.0f), Vec2(0.0f, 0.0f), -1.0f, 1.0f},
        {"moving, upright", 3.0f, false, Vec2::ZERO, Vec2(2.0f, 2.0f), Vec2(180.0f, 0.0f), -1.0f, 1.0f},
        {"moving, steered up at a slower y", 3.0f, false, Vec2(0.0f, 1.0f), Vec2(2.0f, 0.5f), Vec2(180.0f, 30.0f), -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(playDirect(c.gameSpeed, true, c.autoTilt, c.maxSpeed));
        const Vec2 start = jointTarget();
        if (c.move != Vec2::ZERO) character()->setMoveDirection(c.move);
        runFrames(60);
        EXPECT_NEAR(jointTarget().x, start.x + c.shift.x, 1e-2f);
        EXPECT_NEAR(jointTarget().y, start.y + c.shift.y, 1e-2f);
        EXPECT_NEAR(position().x, jointTarget().x, 20.0f) << "the character follows its target";
        EXPECT_NEAR(position().y, jointTarget().y, 10.0f);
        EXPECT_GE(character()->getRotation(), c.leastLean);
        EXPECT_LE(character()->getRotation(), c.mostLean);
    }
}

}  // namespace
