// Powerups on a headless field: a character collects them; coins count once into the
// world's entry and once into the global one; invincibility and strike, the magnet,
// exclusive types, gameplay settings restored when the powerup ends or the field goes,
// and reward labels that keep a finished powerup until they have faded.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/2d/LabelBMFont.h"
#include "game2d/ZQPObjectAssetPowerup.h"
#include "schema/ZQModelFont.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

class ZQPowerupTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        world::set<ZQAttributeFloat>(*world, "Game Speed Min", 0.0f);
        world::set<ZQAttributeFloat>(*world, "Game Speed Max", 0.0f);
        addGroundAndCharacter();
    }
    // A powerup placed on the character, so that it is collected at once.
    std::shared_ptr<ZQModelAssetPowerup> addPowerup(const std::string& type, int coins, float duration,
                                                    float x = kCharacterX) {
        auto asset = world::powerupAsset(type, type, cocos2d::Size(20, 20), world::animation(type + " Look"), coins, duration);
        initial->addChild(world::powerupObject(asset, cocos2d::Vec2(x, kGroundTop + 20.0f)), true);
        return asset;
    }
    std::vector<ZQPObjectAssetPowerup*> powerups() const {
        std::vector<ZQPObjectAssetPowerup*> found;
        for (cocos2d::Node* child : field->cameraNode()->getChildren())
            if (auto* powerup = dynamic_cast<ZQPObjectAssetPowerup*>(child)) found.push_back(powerup);
        return found;
    }
};

// Every coin reaches the world's entry and the global entry once; a coin with no duration
// and no reward label goes at its first update.
TEST_F(ZQPowerupTest, CoinsCountOnceIntoTheWorldAndOnceIntoTheGlobalScores) {
    addPowerup("kPowerupCoin", 2, 0.0f);
    addPowerup("kPowerupCoin", 3, 0.0f, kCharacterX + 10.0f);
    ASSERT_NE(playWorld(), nullptr);
    runFrames(5);
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    EXPECT_EQ(scores.entry("World").coins.current, 5);
    EXPECT_EQ(scores.entry("World").coins.total, 5);
    EXPECT_EQ(scores.entry("").coins.current, 5);
    EXPECT_EQ(scores.entry("").coins.total, 5);
    EXPECT_TRUE(powerups().empty()) << "collected coins are gone";
}

// An invincibility powerup keeps the character alive while it lasts; when it ends, the
// character can die again. A second one of the same type ends the first and carries on.
TEST_F(ZQPowerupTest, InvincibilityLastsItsDurationAndASecondOneReplacesTheFirst) {
    addPowerup("kPowerupInvincibility", 0, 0.5f);
    ASSERT_NE(playWorld(), nullptr);
    runFrames(2);
    ASSERT_TRUE(character()->isInvincible());
    character()->setState(kZQPObjectStateDying);
    EXPECT_EQ(character()->state(), kZQPObjectStateNormal) << "no death while invincible";

    ZQPObjectAssetPowerup* first = powerups().front();
    first->retain();
    auto second = world::powerupAsset("Second", "kPowerupInvincibility", cocos2d::Size(20, 20), world::animation("L"), 0, 0.5f);
    field->activatePowerup(second, true);
    EXPECT_NE(first->state(), kZQPObjectStateActive) << "the first one of the type has ended";
    first->release();
    EXPECT_TRUE(character()->isInvincible()) << "now through the second";
    runFrames(40);
    ZQPObjectAssetCharacter* hero = character();
    EXPECT_FALSE(hero->isInvincible());
    hero->retain();
    hero->setState(kZQPObjectStateDying);
    EXPECT_NE(hero->state(), kZQPObjectStateNormal) << "it dies again";
    hero->release();
}

// The magnet pulls powerups within 400 units of the characters by (1 - d/400)^3 of the
// way each step; farther ones stay.
TEST_F(ZQPowerupTest, TheMagnetPullsNearPowerupsByTheCubeOfTheirCloseness) {
    addPowerup("kPowerupMagnet", 0, 10.0f);
    const float y = 300.0f;
    auto near = world::powerupAsset("Near", "kPowerupCoin", cocos2d::Size(10, 10), world::animation("Near Look"), 1, 0);
    auto far = world::powerupAsset("Far", "kPowerupCoin", cocos2d::Size(10, 10), world::animation("Far Look"), 1, 0);
    initial->addChild(world::powerupObject(near, cocos2d::Vec2(kCharacterX + 200.0f, y)), true);
    initial->addChild(world::powerupObject(far, cocos2d::Vec2(kCharacterX + 450.0f, y)), true);
    ASSERT_NE(playWorld(), nullptr);
    runFrames(2);
    ASSERT_TRUE(field->isMagnetActive());
    ZQPObjectAssetPowerup *nearOne = nullptr, *farOne = nullptr;
    for (ZQPObjectAssetPowerup* powerup : powerups()) {
        if (powerup->powerupModel()->powerupAsset() == near) nearOne = powerup;
        if (powerup->powerupModel()->powerupAsset() == far) farOne = powerup;
    }
    ASSERT_TRUE(nearOne && farOne);
    const cocos2d::Vec2 focus = ZQPInputController::getInstance()->focusPoint();
    const cocos2d::Vec2 before = nearOne->getPosition();
    const float farBefore = farOne->getPositionX();
    runFrames(1);
    const float d = before.distance(focus);
    const float t = std::pow(1.0f - d / 400.0f, 3.0f);
    const cocos2d::Vec2 expected = focus * t + before * (1.0f - t);
    // The focus follows the character, which stands still on the ground.
    EXPECT_NEAR(nearOne->getPositionX(), expected.x, 1.0f);
    EXPECT_NEAR(nearOne->getPositionY(), expected.y, 1.0f);
    EXPECT_FLOAT_EQ(farOne->getPositionX(), farBefore);
    runFrames(700);
    EXPECT_FALSE(field->isMagnetActive()) << "the magnet ends with its powerup";
}

// A gameplay powerup writes its values into the game-field settings while it lasts; its
// end puts the world's values back, gravity included; so does leaving the field while it
// is active.
TEST_F(ZQPowerupTest, GameplayOverridesAreRestoredAtTheEndAndWhenTheFieldGoes) {
    auto gameplay = addPowerup("kPowerupGameplay", 0, 0.5f);
    world::set<ZQAttributePoint>(*gameplay, "Gravity", cocos2d::Vec2(0.0f, -10.0f));
    world::set<ZQAttributePoint>(*gameplay, "Max Speed", cocos2d::Vec2(30.0f, 0.0f));
    ZQGameFieldSettings* settings = ZQGameFieldSettings::getInstance();
    ASSERT_NE(playWorld(), nullptr);
    const cocos2d::Vec2 worldGravity = cocos2d::Vec2(0.0f, -50.0f);
    const cocos2d::Vec2 characterSpeed = world::CharacterMovement().maxSpeed;

    runFrames(2);
    EXPECT_EQ(settings->values().gravity, cocos2d::Vec2(0.0f, -10.0f));
    EXPECT_EQ(field->world()->GetGravity(), b2Vec2(0.0f, -10.0f));
    EXPECT_EQ(settings->values().moveSpeed, cocos2d::Vec2(10.0f, 0.0f)) << "a third, in the field's units";
    runFrames(40);
    EXPECT_EQ(settings->values().gravity, worldGravity);
    EXPECT_EQ(field->world()->GetGravity(), b2Vec2(0.0f, -50.0f));
    EXPECT_EQ(settings->values().moveSpeed, characterSpeed);
    EXPECT_EQ(settings->saveDepth(), 0);

    // Again, and the field goes while it is active.
    field->activatePowerup(gameplay, true);
    EXPECT_EQ(settings->values().gravity, cocos2d::Vec2(0.0f, -10.0f));
    director->replaceScene(cocos2d::Scene::create());
    runFrames(2);
    EXPECT_EQ(settings->saveDepth(), 0);
    EXPECT_EQ(settings->values().gravity, worldGravity);
    EXPECT_EQ(settings->values().moveSpeed, characterSpeed);
}

// A coin with a reward label waits in the ended state until its label has risen and faded
// for a second; without a label it goes at once.
TEST_F(ZQPowerupTest, ARewardLabelKeepsTheEndedPowerupUntilItHasFaded) {
    // The game's first font, as a game folder holds it.
    auto font = ZQModelFont::create("Font");
    ZQModelController::getInstance()->addModel(font);
    struct InGameFolder {
        std::filesystem::path previous = std::filesystem::current_path();
        ~InGameFolder() { std::filesystem::current_path(previous); }
    } inGameFolder;
    std::filesystem::create_directories(folder.file("data/fonts"));
    std::filesystem::current_path(folder.path());
    ASSERT_TRUE(zqtest::writePng("data/fonts/page.png", 8, 8, [](int, int) { return zqtest::Rgba{255, 255, 255, 255}; }));
    zqtest::writeTextFile(font->filePath(),
                          "info face=\"t\" size=8\ncommon lineHeight=8 base=7 scaleW=8 scaleH=8 pages=1\n"
                          "page id=0 file=\"page.png\"\nchars count=1\n"
                          "char id=48 x=0 y=0 width=4 height=4 xadvance=5 page=0\n");
    // Out of the character's reach at first.
    auto labelled = addPowerup("kPowerupCoin", 1, 0.0f, kCharacterX + 300.0f);
    world::set<ZQAttributeBool>(*labelled, "Show coin reward", true);
    ASSERT_NE(playWorld(), nullptr);
    auto list = powerups();
    ASSERT_EQ(list.size(), 1u);
    ZQPObjectAssetPowerup* powerup = list.front();
    ASSERT_NE(powerup->coinLabel(), nullptr);
    EXPECT_FALSE(powerup->coinLabel()->isVisible());
    ZQPInputController::getInstance()->placeCharacters(cocos2d::Vec2(kCharacterX + 300.0f, kGroundTop + 20.0f));
    runFrames(3);
    EXPECT_EQ(powerup->state(), kZQPObjectStateDying) << "ended, its label rising";
    EXPECT_TRUE(powerup->coinLabel()->isVisible());
    runFrames(70);
    EXPECT_TRUE(powerups().empty()) << "gone once the label faded";
}

// Activated from outside the field (a powerup button) with no character: it sits at the
// focus, active, collected by nobody.
TEST_F(ZQPowerupTest, APowerupActivatedWithoutCharactersIsActiveAndUncollected) {
    ASSERT_NE(playWorld(), nullptr);
    ZQPInputController::getInstance()->killCharacters();
    runFrames(2);
    ASSERT_TRUE(ZQPInputController::getInstance()->characters().empty());
    auto asset = world::powerupAsset("Shield", "kPowerupInvincibility", cocos2d::Size(20, 20), world::animation("S"), 0, 5.0f);
    field->activatePowerup(asset, true);
    auto list = powerups();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front()->state(), kZQPObjectStateActive);
    EXPECT_EQ(list.front()->collector(), nullptr);
    EXPECT_EQ(list.front()->getPosition(), ZQPInputController::getInstance()->focusPoint());
}

}  // namespace
