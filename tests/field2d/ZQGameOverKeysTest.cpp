// Keys around game over, through the window's own key events: while the character dies the
// display of play takes no input, yet the game-over screen that follows moves its highlight
// with the arrow keys and presses it with Enter, and after its RESTART the game's own keys
// drive the new run again.
#include <gtest/gtest.h>

#include "game2d/ZQPObjectButton.h"
#include "model/ZQAttributeString.h"
#include "schema/ZQModelObjectEventObserver.h"
#include "schema/ZQNodeUI.h"
#include "screens/ZQPScreenUi.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;
using Key = cocos2d::EventKeyboard::KeyCode;

class ZQGameOverKeysTest : public ZQFieldTestBase {
protected:
    // The world's display of play watches for game over and then shows "Over": RESTART with
    // MENU above it.
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        addGroundAndCharacter();
        auto hud = screenModel("Hud");
        auto observer = ZQModelObjectEventObserver::create("Watcher");
        static_cast<ZQAttributeString*>(observer->attribute("Event Type"))->setValue("kGameOver", true);
        hud->addChild(observer, true);
        ZQModelController::getInstance()->addModel(observer);
        auto over = screenModel("Over");
        buttonOn(*over, "kRestartButton", cocos2d::Vec2(240.0f, 100.0f))->setName("Restart");
        buttonOn(*over, "kBackToButton", cocos2d::Vec2(240.0f, 160.0f))->setName("Menu");
        node = world::worldNode(world);
        auto hudNode = world::uiNode(hud);
        auto overNode = world::uiNode(over);
        world::connect(*node, "UI", *hudNode);
        world::connect(*hudNode, "Watcher", *overNode);
        for (auto& model : {std::shared_ptr<ZQModel>(hudNode), std::shared_ptr<ZQModel>(overNode)})
            ZQModelController::getInstance()->addModel(model);
    }

    std::string overlayKey() const {
        return field->overlayScreen() ? field->overlayScreen()->screenModel()->key() : std::string();
    }
    std::string highlighted() const {
        std::string names;
        for (ZQPObjectButton* button : field->overlayScreen()->buttons())
            if (button->isSelected()) names += button->buttonModel()->name();
        return names;
    }
    // The jump key (the general settings' "Jump Key", J) lifts the standing character.
    bool jumpKeyLifts() {
        runFrames(30);
        for (int frame = 0; frame < 120 && !(character()->characterFlags() & ZQPObjectAssetCharacter::kOnGround); ++frame)
            runFrames(1);
        const float standing = character()->getPositionY();
        keyEvent(Key::KEY_J, true);
        runFrames(10);
        keyEvent(Key::KEY_J, false);
        return character()->getPositionY() > standing + 20.0f;
    }
};

TEST_F(ZQGameOverKeysTest, TheGameOverScreenAnswersTheHighlightKeysAndTheRestartedRunTheGameKeys) {
    ASSERT_NE(playWorld(), nullptr);
    runFrames(5);
    ASSERT_EQ(overlayKey(), "Hud");
    EXPECT_TRUE(jumpKeyLifts()) << "before the game over";

    ZQPInputController::getInstance()->killCharacters();
    for (int frame = 0; frame < 150 && overlayKey() != "Over"; ++frame) runFrames(1);
    ASSERT_TRUE(field->isGameOver());
    ASSERT_EQ(overlayKey(), "Over");
    runFrames(1);

    // Up lights the first button and moves on to MENU above it; down comes back to RESTART.
    tapKey(Key::KEY_UP_ARROW);
    EXPECT_EQ(highlighted(), "Menu");
    tapKey(Key::KEY_DOWN_ARROW);
    EXPECT_EQ(highlighted(), "Restart");
    tapKey(Key::KEY_ENTER);
    for (int frame = 0; frame < 10 && overlayKey() != "Hud"; ++frame) runFrames(1);
    ASSERT_FALSE(field->isGameOver()) << "Enter pressed RESTART";
    ASSERT_EQ(overlayKey(), "Hud");
    ASSERT_NE(character(), nullptr);
    EXPECT_TRUE(jumpKeyLifts()) << "after the restart";
}

}  // namespace
