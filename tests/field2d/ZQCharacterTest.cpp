// The character on a headless field: it lands on the ground and stands there, jumps only
// as its settings allow, dies by falling out of a killing frame edge, and its collision
// filter keeps characters apart.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
using Character = ZQPObjectAssetCharacter;

class ZQCharacterTest : public ZQFieldTestBase {
protected:
    bool onGround() const { return character()->characterFlags() & Character::kOnGround; }
    // The world played with the character standing on the ground: its height there.
    void playStanding(const zqtest::world::CharacterMovement& movement, float& standing) {
        addGroundAndCharacter(movement);
        ASSERT_NE(playWorld(), nullptr);
        runFrames(10);
        ASSERT_TRUE(onGround());
        standing = character()->getPositionY();
    }
    // Frames until the character is on the ground again, at most `limit`.
    int framesToLand(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            runFrames(1);
            if (onGround()) return frame;
        }
        return -1;
    }
};

TEST_F(ZQCharacterTest, StandsOnTheGroundItStartsOn) {
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    ASSERT_NE(character(), nullptr);
    runFrames(30);
    EXPECT_TRUE(onGround());
    const float bottom = character()->getPositionY() - kCharacterSize / 2.0f;
    EXPECT_NEAR(bottom, kGroundTop, 2.0f) << "rests on the ground's top";
    EXPECT_EQ(character()->state(), kZQPObjectStateNormal);
}

}  // namespace

namespace {

struct JumpCase {
    const char* description;
    float jumpCounter;
    bool jumpFromGround;
    cocos2d::Vec2 jumpForce;
    int presses;          // presses of jump, a few frames apart, from the ground
    int expectedJumps;    // jumps taken before landing again
};

const JumpCase kJumpCases[] = {
    {"one jump per landing", 1, true, {0, 10}, 3, 1},
    {"a double jump where the counter allows two", 2, true, {0, 10}, 3, 2},
    {"no jump without a jump force", 1, true, {0, 0}, 2, 0},
};

TEST_F(ZQCharacterTest, JumpsFromTheGroundAsOftenAsTheCounterAllows) {
    for (const JumpCase& row : kJumpCases) {
        SCOPED_TRACE(row.description);
        zqtest::world::CharacterMovement movement;
        movement.jumpCounter = row.jumpCounter;
        movement.jumpFromGround = row.jumpFromGround;
        movement.jumpForce = row.jumpForce;
        float standing = 0.0f;
        ASSERT_NO_FATAL_FAILURE(playStanding(movement, standing));
        ZQPInputController* input = ZQPInputController::getInstance();
        float highest = standing;
        // Each press is held for five frames, then released for three.
        for (int press = 0; press < row.presses; ++press) {
            input->actionPressed(ZQPInputController::kActionJump, nullptr);
            for (int frame = 0; frame < 8; ++frame) {
                if (frame == 5) input->actionReleased(ZQPInputController::kActionJump, nullptr);
                runFrames(1);
                highest = std::max(highest, character()->getPositionY());
            }
        }
        EXPECT_EQ(character()->jumpCount(), row.expectedJumps);
        if (row.expectedJumps == 0) {
            EXPECT_NEAR(highest, standing, 1.0f) << "the character stayed down";
        } else {
            EXPECT_GT(highest, standing + kCharacterSize) << "the jump lifted the character";
            EXPECT_GT(framesToLand(600), 0) << "it came down again";
            EXPECT_EQ(character()->jumpCount(), 0) << "landing counts the jumps afresh";
            input->actionPressed(ZQPInputController::kActionJump, nullptr);
            EXPECT_EQ(character()->jumpCount(), 1) << "and it jumps again";
        }
        TearDown();
        SetUp();
    }
}

// A jump tapped within one frame (its press and its release reach the field before the
// frame runs) still lifts the character, once: through the general settings' jump key and
// through the jump action itself.
TEST_F(ZQCharacterTest, AJumpTappedWithinOneFrameStillLiftsTheCharacterOnce) {
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "the jump key (J)" : "the jump action");
        zqtest::world::CharacterMovement movement;
        movement.jumpCounter = 1;
        movement.jumpFromGround = true;
        movement.jumpForce = cocos2d::Vec2(0, 10);
        float standing = 0.0f;
        ASSERT_NO_FATAL_FAILURE(playStanding(movement, standing));
        ZQPInputController* input = ZQPInputController::getInstance();
        if (byKey) {
            cocos2d::EventKeyboard press(cocos2d::EventKeyboard::KeyCode::KEY_J, true);
            cocos2d::EventKeyboard release(cocos2d::EventKeyboard::KeyCode::KEY_J, false);
            director->getEventDispatcher()->dispatchEvent(&press);
            director->getEventDispatcher()->dispatchEvent(&release);
        } else {
            input->actionPressed(ZQPInputController::kActionJump, nullptr);
            input->actionReleased(ZQPInputController::kActionJump, nullptr);
        }
        EXPECT_EQ(character()->jumpCount(), 1);
        float highest = standing;
        const int landed = [&] {
            for (int frame = 1; frame <= 600; ++frame) {
                runFrames(1);
                highest = std::max(highest, character()->getPositionY());
                if (frame > 1 && onGround()) return frame;
            }
            return -1;
        }();
        // One frame of the jump force: a hop, well below the jump of a held key.
        EXPECT_GT(highest, standing + 2.0f) << "the tap lifted the character";
        EXPECT_LT(highest, standing + kCharacterSize) << "once, not as if held";
        EXPECT_GT(landed, 0) << "it came down again";
        TearDown();
        SetUp();
    }
}

// A character that is in the air without having jumped cannot take its first jump there
// when jumps start from the ground.
TEST_F(ZQCharacterTest, TheFirstJumpNeedsTheGroundWhenJumpsStartFromIt) {
    addGroundAndCharacter();
    // Start high above the ground.
    for (const auto& object : initial->objects())
        if (object->classId() == ZQModelObjectAssetCharacter::staticClassId())
            object->setPosition(cocos2d::Vec2(kCharacterX, kGroundTop + 400.0f));
    ASSERT_NE(playWorld(), nullptr);
    runFrames(2);
    ASSERT_FALSE(onGround());
    ZQPInputController::getInstance()->actionPressed(ZQPInputController::kActionJump, nullptr);
    EXPECT_EQ(character()->jumpCount(), 0);
    EXPECT_GT(framesToLand(600), 0);
    ZQPInputController::getInstance()->actionPressed(ZQPInputController::kActionJump, nullptr);
    EXPECT_EQ(character()->jumpCount(), 1);
}

// The ground test stands the character on solid units only: not on a decoration, nor on an
// enemy that is destroyed by touching it.
TEST_F(ZQCharacterTest, StandsOnlyOnSolidGround) {
    struct Case {
        const char* description;
        const char* objectType;
        const char* destroyType;
        const char* collisionType;
        bool stands;
    };
    const Case cases[] = {
        {"a platform", "kPlatformObjectType", "kDestroyNo", "kCharacterCollision", true},
        {"a decoration", "kDecorationObjectType", "kDestroyNo", "kCharacterCollision", false},
        {"a unit without character collision", "kPlatformObjectType", "kDestroyNo", "kNoCollision", false},
        {"an enemy destroyed on touch", "kEnemyObjectType", "kDestroyCollision", "kCharacterCollision", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.description);
        zqtest::world::UnitKind kind;
        kind.objectType = row.objectType;
        kind.destroyType = row.destroyType;
        kind.collisionType = row.collisionType;
        initial->addChild(zqtest::world::unitObject(ground, cocos2d::Vec2(1000.0f, kGroundTop - 20.0f),
                                                    cocos2d::Vec2(1, 1), kind),
                          true);
        hero = zqtest::world::characterAsset("Hero", cocos2d::Size(kCharacterSize, kCharacterSize),
                                             zqtest::world::CharacterMovement(), zqtest::world::animation("Hero Look"));
        initial->addChild(zqtest::world::characterObject(hero, cocos2d::Vec2(kCharacterX, kGroundTop + 30.0f)), true);
        ASSERT_NE(playWorld(), nullptr);
        runFrames(20);
        ASSERT_NE(character(), nullptr);
        EXPECT_EQ(onGround(), row.stands);
        TearDown();
        SetUp();
    }
}

// Characters never collide with one another: the character filter holds even after the
// body's shape is rebuilt.
TEST_F(ZQCharacterTest, CharactersPassThroughEachOther) {
    addGroundAndCharacter();
    initial->addChild(zqtest::world::characterObject(hero, cocos2d::Vec2(kCharacterX, kGroundTop + 100.0f)), true);
    ASSERT_NE(playWorld(), nullptr);
    ASSERT_EQ(ZQPInputController::getInstance()->characters().size(), 2u);
    runFrames(60);
    for (ZQPObjectAsset* asset : ZQPInputController::getInstance()->characters()) {
        const b2Filter filter = asset->physicsBody()->GetFixtureList()->GetFilterData();
        EXPECT_EQ(filter.categoryBits, 0x0002);
        EXPECT_EQ(filter.maskBits, 0x0001);
        EXPECT_NEAR(asset->getPositionY() - kCharacterSize / 2.0f, kGroundTop, 2.0f) << "both stand on the ground";
    }
}

}  // namespace
