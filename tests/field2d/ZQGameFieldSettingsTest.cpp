// The game-field settings: what a world and a character give them, the direction of play,
// and powerup overrides saved and restored exactly, nesting, and never outliving a field.
#include <gtest/gtest.h>

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "schema/ZQGameFieldSettings.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelComponentCharacterGameplaySettings.h"
#include "schema/ZQModelComponentDeletionThreshold.h"
#include "schema/ZQModelComponentForcedMovement.h"
#include "schema/ZQModelScreenScene.h"
#include "tests/support/ZQWorldBuilder.h"

namespace {

namespace world = zqtest::world;

// The settings are one shared instance, so whatever a test sets would reach the next one. The
// fixture therefore closes open override levels on both sides of each test and ends by copying in
// a default world's values.
class ZQGameFieldSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings->resetSaveDepth();
        // Taken after the reset, since closing levels puts saved values back; taken earlier, the
        // snapshot could hold a leftover override.
        before = settings->values();
    }
    void TearDown() override {
        // Must come before the copy: a reset after it could bring saved values back over the ones
        // just copied.
        settings->resetSaveDepth();
        settings->copyFromScreen(world::worldScreen("Plain", world::WorldPlay()));
    }
    ZQGameFieldSettings* settings = ZQGameFieldSettings::getInstance();
    // A copy by value, so it keeps the starting values while the tests change the shared ones.
    ZQGameFieldSettings::Values before;
};

TEST_F(ZQGameFieldSettingsTest, AWorldGivesItsValuesAndItsComponentsTakeOverTheirs) {
    world::WorldPlay play;
    play.gameSpeedMin = 4.0f;
    play.gameSpeedMax = 6.0f;
    play.speedIncrease = 0.5f;
    play.backThreshold = 120.0f;
    // A negative threshold is passed through as it stands, neither clamped nor replaced by a
    // default.
    play.sidesThreshold = -1.0f;
    auto screen = world::worldScreen("Own", play);
    world::set<ZQAttributeFloat>(*screen, "Velocity Drag", 0.75f);
    settings->copyFromScreen(screen);
    // A reference, not a copy: the checks after each later copyFromScreen read the new values
    // through it.
    const ZQGameFieldSettings::Values& v = settings->values();
    EXPECT_EQ(v.gameSpeedMin, 4.0f);
    EXPECT_EQ(v.gameSpeedMax, 6.0f);
    EXPECT_EQ(v.gameSpeedIncrease, 0.5f);
    EXPECT_EQ(v.velocityScale, 0.75f) << "the velocity drag is a factor, taken as stored";
    EXPECT_EQ(v.backDeletionThreshold, 120.0f);
    EXPECT_EQ(v.sidesDeletionThreshold, -1.0f);

    // Left at its defaults, so the 3, 10 and 0.1 expected below are the component's own and
    // displace the world's 4, 6 and 0.5.
    auto forced = ZQModelComponentForcedMovement::create();
    auto thresholds = ZQModelComponentDeletionThreshold::create();
    // Only the back threshold is set; the sides value of 550 comes from the component's default
    // and replaces the world's -1.
    world::set<ZQAttributeFloat>(*thresholds, "Back Deletion Threshold", 50.0f);
    screen->addChild(forced, true);
    screen->addChild(thresholds, true);
    settings->copyFromScreen(screen);
    EXPECT_EQ(v.gameSpeedMin, 3.0f) << "the forced-movement component's values";
    EXPECT_EQ(v.gameSpeedMax, 10.0f);
    EXPECT_FLOAT_EQ(v.gameSpeedIncrease, 0.1f);
    EXPECT_EQ(v.backDeletionThreshold, 50.0f);
    EXPECT_EQ(v.sidesDeletionThreshold, 550.0f);

    // A default world keeps units moving: velocities are multiplied by 1.
    settings->copyFromScreen(world::worldScreen("Default", world::WorldPlay()));
    EXPECT_EQ(v.velocityScale, 1.0f);
}

TEST_F(ZQGameFieldSettingsTest, TheDirectionOfPlayTurnsClockwise) {
    struct Case {
        float degrees;
        cocos2d::Vec2 direction;
    };
    // With y pointing up, clockwise means (cos a, -sin a): 90 degrees gives (0, -1), straight
    // down, and -90 gives (0, 1).
    for (const Case& c : {Case{0.0f, {1, 0}}, Case{90.0f, {0, -1}}, Case{180.0f, {-1, 0}}, Case{-90.0f, {0, 1}}}) {
        settings->setGameplayAngleDirection(c.degrees);
        // Compared with a tolerance because the cosine of a right angle in floating point is tiny
        // but not exactly 0.
        EXPECT_NEAR(settings->gameplayDirection().x, c.direction.x, 1e-5f) << c.degrees;
        EXPECT_NEAR(settings->gameplayDirection().y, c.direction.y, 1e-5f) << c.degrees;
    }
}

TEST_F(ZQGameFieldSettingsTest, ACharacterGivesItsMovementAndNothingWithoutSettings) {
    auto movement = ZQModelComponentCharacterGameplaySettings::create();
    world::set<ZQAttributePoint>(*movement, "Max Speed", cocos2d::Vec2(12.0f, 3.0f));
    world::set<ZQAttributePoint>(*movement, "Jump Force", cocos2d::Vec2(0.0f, 7.5f));
    settings->copyFromCharacterSettings(movement);
    EXPECT_EQ(settings->values().moveSpeed, cocos2d::Vec2(12.0f, 3.0f));
    EXPECT_EQ(settings->values().upForce, cocos2d::Vec2(0.0f, 7.5f));
    // Copied by value on purpose; a reference would compare the settings with themselves after the
    // null call.
    const ZQGameFieldSettings::Values kept = settings->values();
    settings->copyFromCharacterSettings(nullptr);
    EXPECT_EQ(settings->values().moveSpeed, kept.moveSpeed);
}

// Overlapping powerups: the values of before the first come back at the second restore,
// exactly (no text round trip); a restore without a save changes nothing; leaving every
// level at once (a new field) puts them back too.
TEST_F(ZQGameFieldSettingsTest, OverridesNestAndComeBackExactly) {
    settings->setMoveSpeed(cocos2d::Vec2(1.23456f, 2.0f));
    // At depth 0 there is nothing to restore: the depth must not drop to -1, and the speed just
    // set must stay.
    settings->restoreState();
    EXPECT_EQ(settings->saveDepth(), 0);
    EXPECT_EQ(settings->values().moveSpeed, cocos2d::Vec2(1.23456f, 2.0f));

    auto powerup = ZQModelAssetPowerup::create();
    world::set<ZQAttributePoint>(*powerup, "Gravity", cocos2d::Vec2(0.0f, -5.0f));
    powerup->applyCharacterSettings();
    // Each apply opens a level of its own, even for the same powerup, so the depth goes 0, 1, 2
    // and two restores are needed to get back.
    powerup->applyCharacterSettings();
    EXPECT_EQ(settings->saveDepth(), 2);
    settings->restoreState();
    EXPECT_EQ(settings->values().gravity, cocos2d::Vec2(0.0f, -5.0f)) << "not yet: the first powerup still runs";
    settings->restoreState();
    EXPECT_EQ(settings->values().moveSpeed, cocos2d::Vec2(1.23456f, 2.0f));
    // Comparable with the fixture's snapshot because this test changes gravity only through the
    // powerup.
    EXPECT_EQ(settings->values().gravity, before.gravity);

    powerup->applyCharacterSettings();
    // Unlike restoreState, which closes one level, this closes whatever is open and brings back
    // the values from before the overrides.
    settings->resetSaveDepth();
    EXPECT_EQ(settings->saveDepth(), 0);
    EXPECT_EQ(settings->values().gravity, before.gravity) << "a new field starts without the overrides";
    // The speed was set at depth 0, outside any override, so it counts as a base value and
    // survives the reset.
    EXPECT_EQ(settings->values().moveSpeed, cocos2d::Vec2(1.23456f, 2.0f));
}

}  // namespace
