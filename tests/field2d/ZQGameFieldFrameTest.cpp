// The frame of the game field: exactly one world step of time warp / 60 s and one fixed
// step a frame, however long the frame took; the smoothed lag; the game speed; and the
// dying of every character leading to game over.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;

class ZQGameFieldFrameTest : public ZQFieldTestBase {
protected:
    // A physics unit high in the air (below the top of the destroy area), falling freely
    // once the field starts.
    std::shared_ptr<ZQModelObjectAssetUnit> addFallingUnit() {
        zqtest::world::UnitKind kind;
        kind.movementType = "kMovementPhysics";
        auto unit = zqtest::world::unitObject(ground, cocos2d::Vec2(240.0f, 700.0f), cocos2d::Vec2(0.01f, 1.0f), kind);
        initial->addChild(unit, true);
        return unit;
    }
    ZQPObjectAsset* unitOf(const std::shared_ptr<ZQModelObjectAssetUnit>& model) {
        auto objects = objectsOf(model);
        return objects.empty() ? nullptr : dynamic_cast<ZQPObjectAsset*>(objects.front());
    }
};

// A falling body gains gravity x time warp / 60 of speed each frame, whatever the frame
// took: one world step per frame, never more, never longer. Its speed is not dragged away
// by the world's default "Velocity Drag".
TEST_F(ZQGameFieldFrameTest, EachFrameStepsTheWorldOnceByTheTimeWarp) {
    struct Case {
        float timeWarp;
        float frameTime;
    };
    const Case cases[] = {{1.0f, 1.0f / 60.0f}, {1.0f, 0.5f}, {0.5f, 1.0f / 60.0f}, {0.5f, 0.05f}};
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << "time warp " << row.timeWarp << ", frame " << row.frameTime);
        zqtest::world::set<ZQAttributeFloat>(*world, "Time Warp", row.timeWarp);
        auto model = addFallingUnit();
        ASSERT_NE(playWorld(), nullptr);
        ZQPObjectAsset* unit = unitOf(model);
        ASSERT_NE(unit, nullptr);
        runFrames(3);
        ASSERT_EQ(unit->physicsBody()->GetType(), b2_dynamicBody);
        for (int frame = 0; frame < 5; ++frame) {
            const float before = unit->physicsBody()->GetLinearVelocity().y;
            runFrames(1, row.frameTime);
            const float gained = unit->physicsBody()->GetLinearVelocity().y - before;
            EXPECT_NEAR(gained, -50.0f * row.timeWarp / 60.0f, 1e-3f);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ZQGameFieldFrameTest, TheLagIsSmoothedAndCappedWithoutChangingTheStep) {
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    runFrames(1);
    const float before = field->smoothedLag();
    runFrames(1, 0.5f);
    EXPECT_NEAR(field->smoothedLag(), 0.95f * before + 0.05f * (0.5f - 1.0f / 60.0f), 1e-6f);
    runFrames(200, 5.0f);
    EXPECT_FLOAT_EQ(field->smoothedLag(), 0.071428575f);
}

// The speed grows by the increase every fixed step up to the maximum and stays there;
// once every character is dying it falls by 0.1 a step to 0, and game over follows the
// delay.
TEST_F(ZQGameFieldFrameTest, GameSpeedGrowsToItsMaximumAndFallsAwayWhenAllCharactersDie) {
    zqtest::world::set<ZQAttributeFloat>(*world, "Game Speed Min", 3.0f);
    zqtest::world::set<ZQAttributeFloat>(*world, "Game Speed Max", 10.0f);
    zqtest::world::set<ZQAttributeFloat>(*world, "Speed Increase", 0.1f);
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    ZQGameFieldSettings* settings = ZQGameFieldSettings::getInstance();
    float expected = settings->values().gameSpeed;
    for (int frame = 0; frame < 80; ++frame) {
        runFrames(1, frame % 2 ? 0.5f : 1.0f / 60.0f);
        expected = std::min(10.0f, expected + 0.1f);
        ASSERT_NEAR(settings->values().gameSpeed, expected, 1e-3f) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(settings->values().gameSpeed, 10.0f);

    ZQPInputController::getInstance()->killCharacters();
    EXPECT_FALSE(ZQPInputController::getInstance()->anyCharacterAlive());
    // One frame lets the decay begin; from then on every step takes 0.1 off.
    runFrames(1);
    float dying = settings->values().gameSpeed;
    float waited = 1.0f / 60.0f;
    while (!field->isGameOver() && waited < 2.0f) {
        runFrames(1);
        waited += 1.0f / 60.0f;
        dying = std::max(0.0f, dying - 0.1f);
        ASSERT_NEAR(settings->values().gameSpeed, dying, 1e-3f);
    }
    EXPECT_TRUE(field->isGameOver());
    EXPECT_GT(waited, 1.0f) << "game over waits for the selected character's delay of 1 s";
    // Over: nothing moves any more.
    const cocos2d::Vec2 camera = field->cameraNode()->getPosition();
    const float speed = settings->values().gameSpeed;
    runFrames(10);
    EXPECT_EQ(field->cameraNode()->getPosition(), camera);
    EXPECT_EQ(settings->values().gameSpeed, speed);
}

// The current speed is shared by all fields: one entered after another that ended at full
// speed starts at its own world's minimum, and a still world does not move on its first
// frame.
TEST_F(ZQGameFieldFrameTest, AFieldStartsAtItsOwnMinimumSpeedNotAtTheLastFieldsSpeed) {
    zqtest::world::set<ZQAttributeFloat>(*world, "Game Speed Min", 0.0f);
    zqtest::world::set<ZQAttributeFloat>(*world, "Game Speed Max", 0.0f);
    addGroundAndCharacter();
    ZQGameFieldSettings::getInstance()->setGameSpeed(10.0f);
    ASSERT_NE(playWorld(), nullptr);
    EXPECT_EQ(ZQGameFieldSettings::getInstance()->values().gameSpeed, 0.0f);
    EXPECT_EQ(field->cameraNode()->getPosition(), cocos2d::Vec2::ZERO);
    runFrames(5);
    EXPECT_EQ(field->cameraNode()->getPosition(), cocos2d::Vec2::ZERO);
    EXPECT_NEAR(character()->getPositionX(), kCharacterX, 0.01f) << "the character was not pushed on";
}

}  // namespace
