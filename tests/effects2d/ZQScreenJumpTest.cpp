// Screen jumps on a headless field: a character that touches one opens the screen its
// name's port leads to, over the paused world; a dying character opens nothing.
#include <gtest/gtest.h>

#include "model/ZQAttributeBool.h"
#include "schema/ZQModelObjectScreenJump.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQNodeUI.h"
#include "screens/ZQPScreenUi.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

class ZQScreenJumpTest : public ZQFieldTestBase {
protected:
    // World speed and the character's top speed are both zero, so the character stays where it was
    // placed and the jump's position alone decides whether they touch.
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        world::set<ZQAttributeFloat>(*world, "Game Speed Min", 0.0f);
        world::set<ZQAttributeFloat>(*world, "Game Speed Max", 0.0f);
        world::CharacterMovement still;
        still.maxSpeed = cocos2d::Vec2(0.0f, 0.0f);
        addGroundAndCharacter(still);
    }
    // Builds the jump and the node graph, then starts the world, so call it after SetUp and only
    // once per test. The jump is named "Bonus" like the port on the world's node, and that shared
    // name is what links it to the Bonus screen. The "UI" port leads to the Hud screen. The result
    // may be null, which the tests assert against first.
    ZQPScreenScene* playWithBonus(const cocos2d::Vec2& jumpAt) {
        auto jump = ZQModelObjectScreenJump::create("Bonus");
        jump->setPosition(jumpAt);
        world::set<ZQAttributeBool>(*jump, "Pause Current World", true);
        initial->addChild(jump, true);
        node = world::worldNode(world);
        auto hud = ZQModelScreen::create("Hud");
        world::set<ZQAttributeString>(*hud, "Key", "Hud");
        auto bonus = ZQModelScreen::create("Bonus");
        world::set<ZQAttributeString>(*bonus, "Key", "Bonus");
        auto hudNode = world::uiNode(hud);
        auto bonusNode = world::uiNode(bonus);
        world::connect(*node, "UI", *hudNode);
        world::connect(*node, "Bonus", *bonusNode);
        for (auto& model : {std::shared_ptr<ZQModel>(hudNode), std::shared_ptr<ZQModel>(bonusNode)})
            ZQModelController::getInstance()->addModel(model);
        return playWorld();
    }
    // Gives an empty string when no overlay is open, so a comparison fails cleanly instead of
    // dereferencing null.
    std::string overlayKey() const {
        return field->overlayScreen() ? field->overlayScreen()->screenModel()->key() : std::string();
    }
};

TEST_F(ZQScreenJumpTest, ATouchingCharacterOpensTheScreenOfItsPort) {
    ASSERT_NE(playWithBonus(cocos2d::Vec2(kCharacterX, kGroundTop + kCharacterSize / 2.0f)), nullptr);
    runFrames(30);
    EXPECT_EQ(overlayKey(), "Bonus");
    EXPECT_TRUE(field->isPaused());
}

TEST_F(ZQScreenJumpTest, AJumpNobodyTouchesOpensNothing) {
    // The jump lies 500 to the right of a character that cannot move. The expected key is "Hud",
    // not empty, because the screen of the "UI" port is the overlay while no jump has fired.
    ASSERT_NE(playWithBonus(cocos2d::Vec2(kCharacterX + 500.0f, kGroundTop + kCharacterSize / 2.0f)), nullptr);
    runFrames(30);
    EXPECT_EQ(overlayKey(), "Hud");
    EXPECT_FALSE(field->isPaused());
}

}  // namespace
