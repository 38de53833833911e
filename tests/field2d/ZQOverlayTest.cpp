// The UI screen over a game field: its PAUSE button opens the pause screen of its port and
// freezes the field, the pause screen's button back to the display of play ends the pause,
// the back key pauses and steps back, at game over the overlay takes no input, and an event
// observer of the overlay opens the screen of its port on its event.
#include <gtest/gtest.h>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "game2d/ZQPObjectButton.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectEventObserver.h"
#include "services/ZQScoreStore.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQNodeUI.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "scene3d/ZQScreenScene3D.h"
#include "screens/ZQPScreenUi.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

class ZQOverlayTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        addGroundAndCharacter();
        hud = screenModel("Hud");
        buttonOn(*hud, "kPauseButton")->setName("Pause");
        paused = screenModel("Paused");
        buttonOn(*paused, "")->setName("Resume");
    }
    // The world leads to the display of play; its PAUSE port to the pause screen, whose
    // RESUME port leads back.
    ZQPScreenScene* playWithOverlays(bool pausePortLeadsSomewhere = true) {
        node = world::worldNode(world);
        auto hudNode = world::uiNode(hud);
        auto pausedNode = world::uiNode(paused);
        world::connect(*node, "UI", *hudNode);
        if (pausePortLeadsSomewhere) world::connect(*hudNode, "Pause", *pausedNode);
        world::connect(*pausedNode, "Resume", *hudNode);
        for (auto& model : {std::shared_ptr<ZQModel>(hudNode), std::shared_ptr<ZQModel>(pausedNode)})
            ZQModelController::getInstance()->addModel(model);
        return playWorld();
    }
    std::string overlayKey() const {
        return field->overlayScreen() ? field->overlayScreen()->screenModel()->key() : std::string();
    }
    ZQPObjectButton* overlayButton(const std::string& name) const {
        for (ZQPObjectButton* button : field->overlayScreen()->buttons())
            if (button->buttonModel()->name() == name) return button;
        return nullptr;
    }
    bool cameraMoves() {
        const cocos2d::Vec2 before = field->cameraNode()->getPosition();
        runFrames(3);
        return field->cameraNode()->getPosition() != before;
    }

    std::shared_ptr<ZQModelScreen> hud;
    std::shared_ptr<ZQModelScreen> paused;
};

TEST_F(ZQOverlayTest, PauseOpensThePauseScreenAndItsResumeEndsThePause) {
    ASSERT_NE(playWithOverlays(), nullptr);
    EXPECT_EQ(overlayKey(), "Hud");
    EXPECT_TRUE(cameraMoves());
    ZQPObjectButton* pause = overlayButton("Pause");
    ASSERT_NE(pause, nullptr);
    pause->activate();
    EXPECT_TRUE(field->isPaused());
    EXPECT_EQ(overlayKey(), "Paused");
    EXPECT_FALSE(cameraMoves()) << "nothing moves while paused";
    ZQPObjectButton* resume = overlayButton("Resume");
    ASSERT_NE(resume, nullptr);
    resume->activate();
    runFrames(1);
    EXPECT_FALSE(field->isPaused()) << "back on a screen of play";
    EXPECT_EQ(overlayKey(), "Hud");
    EXPECT_TRUE(cameraMoves());
}

TEST_F(ZQOverlayTest, APauseButtonWhosePortLeadsNowhereChangesNothing) {
    ASSERT_NE(playWithOverlays(false), nullptr);
    overlayButton("Pause")->activate();
    EXPECT_FALSE(field->isPaused());
    EXPECT_EQ(overlayKey(), "Hud");
    EXPECT_TRUE(cameraMoves());
}

// The back key (Backspace on the desktop) pauses a field that has a pause button, and
// while paused steps back to the display of play, which ends the pause.
TEST_F(ZQOverlayTest, TheBackKeyPausesAndStepsBack) {
    ASSERT_NE(playWithOverlays(), nullptr);
    auto backKey = [this] {
        cocos2d::EventKeyboard press(cocos2d::EventKeyboard::KeyCode::KEY_BACKSPACE, true);
        cocos2d::EventKeyboard release(cocos2d::EventKeyboard::KeyCode::KEY_BACKSPACE, false);
        director->getEventDispatcher()->dispatchEvent(&press);
        director->getEventDispatcher()->dispatchEvent(&release);
    };
    backKey();
    EXPECT_TRUE(field->isPaused());
    EXPECT_EQ(overlayKey(), "Paused");
    // A second press in the same go was aimed at the display of play: it changes nothing.
    backKey();
    EXPECT_EQ(overlayKey(), "Paused");
    // Once the pause screen has been drawn, the back key is its own.
    runFrames(1);
    backKey();
    EXPECT_FALSE(field->isPaused());
    EXPECT_EQ(overlayKey(), "Hud");
}

// A pause-screen button whose name is no port of its screen but whose own link leads to a
// 3D scene (the way back to a menu shown over one) leaves the world for that scene: no world
// is current any more and the scene runs in the field's place.
TEST_F(ZQOverlayTest, AButtonLinkedToASceneLeavesTheWorldForIt) {
    auto menuScene = ZQModelScene::create("Menu Scene");
    ZQModelController::getInstance()->addModel(menuScene);
    auto toMenu = buttonOn(*paused, "");
    toMenu->setName("Menu");
    toMenu->port()->connect(menuScene->load(), true);
    ASSERT_NE(playWithOverlays(), nullptr);
    overlayButton("Pause")->activate();
    runFrames(1);
    ZQPObjectButton* menu = overlayButton("Menu");
    ASSERT_NE(menu, nullptr);
    menu->activate();
    runFrames(2);
    EXPECT_EQ(ZQPScreenNavigator::getInstance().currentWorld(), "");
    EXPECT_EQ(ZQPScreenNavigator::getInstance().getGameField(), nullptr);
    ASSERT_NE(ZQPScreenRunner::getInstance()->scene3D(), nullptr);
    EXPECT_EQ(director->getRunningScene()->getChildByTag(ZQPScreen::kScreenTag), ZQPScreenRunner::getInstance()->scene3D());
}

// Its RESUME, whose name is a port of the screen, stays inside the world whatever its link.
TEST_F(ZQOverlayTest, AButtonWhoseNameIsAPortStaysInTheWorld) {
    auto menuScene = ZQModelScene::create("Menu Scene");
    ZQModelController::getInstance()->addModel(menuScene);
    ASSERT_NE(playWithOverlays(), nullptr);
    overlayButton("Pause")->activate();
    runFrames(1);
    ZQPObjectButton* resume = overlayButton("Resume");
    resume->buttonModel()->port()->connect(menuScene->load(), true);
    resume->activate();
    runFrames(1);
    EXPECT_EQ(overlayKey(), "Hud");
    EXPECT_NE(ZQPScreenNavigator::getInstance().getGameField(), nullptr);
}

// At game over the field stands still under its overlay, whose buttons take no input.
TEST_F(ZQOverlayTest, AtGameOverTheOverlayTakesNoInput) {
    ASSERT_NE(playWithOverlays(), nullptr);
    ZQPInputController::getInstance()->killCharacters();
    for (int frame = 0; frame < 120 && !field->isGameOver(); ++frame) runFrames(1);
    ASSERT_TRUE(field->isGameOver());
    ZQPObjectButton* pause = overlayButton("Pause");
    EXPECT_FALSE(pause->isEnabled());
    EXPECT_FALSE(ZQPInputController::getInstance()->isEnabled());
    field->pause(pause);
    EXPECT_FALSE(field->isPaused()) << "nothing pauses a game that is over";
    EXPECT_EQ(overlayKey(), "Hud");
    EXPECT_FALSE(cameraMoves());
}

// The field's own key entry points map the handheld pad to the input actions, pressed and
// released alike (a release in the frame of its press waits for the end of that frame);
// the desktop's jump key (the general settings' "Jump Key", J) presses the jump on key-down.
TEST_F(ZQOverlayTest, KeysReachTheCharactersAsActions) {
    ASSERT_NE(playWithOverlays(), nullptr);
    runFrames(10);
    ZQPInputController* input = ZQPInputController::getInstance();
    field->keyPressed(22);
    EXPECT_EQ(input->heldActions(), std::vector<int>({ZQPInputController::kActionRight}));
    field->keyReleased(22);
    EXPECT_EQ(input->heldActions(), std::vector<int>({ZQPInputController::kActionRight}));
    runFrames(1);
    EXPECT_TRUE(input->heldActions().empty());
    field->keyPressed(23);
    EXPECT_EQ(character()->jumpCount(), 1);
    runFrames(30);
    while (!(character()->characterFlags() & ZQPObjectAssetCharacter::kOnGround)) runFrames(1);
    const float standing = character()->getPositionY();
    cocos2d::EventKeyboard press(cocos2d::EventKeyboard::KeyCode::KEY_J, true);
    director->getEventDispatcher()->dispatchEvent(&press);
    runFrames(10);
    EXPECT_GT(character()->getPositionY(), standing + 20.0f) << "the jump key lifts the character";
    cocos2d::EventKeyboard release(cocos2d::EventKeyboard::KeyCode::KEY_J, false);
    director->getEventDispatcher()->dispatchEvent(&release);
    EXPECT_FALSE(character()->characterFlags() & ZQPObjectAssetCharacter::kJumping) << "released on key-up";
}

// An observer in the overlay of a field (where the screen runner holds no UI screen): on
// its event the field opens the screen connected to the overlay's port of the observer's
// name in place of the overlay; without that port, or before its event, nothing changes.
TEST_F(ZQOverlayTest, AnObserverOfTheOverlayOpensItsScreenOnItsEvent) {
    struct Case {
        const char* eventType;
        bool portLeadsSomewhere;
        bool killCharacter;
        int coins;
        const char* overlayAfter;
    } cases[] = {
        {"kGameOver", true, true, 0, "Over"},
        {"kGameOver", true, false, 0, "Hud"},
        {"kGameOver", false, true, 0, "Hud"},
        {"kScoreSessionCoins", true, false, 3, "Over"},
        {"kScoreSessionCoins", true, false, 2, "Hud"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.eventType) + (c.portLeadsSomewhere ? "" : ", no port") +
                     (c.killCharacter ? ", killed" : "") + ", coins " + std::to_string(c.coins));
        TearDown();
        SetUp();
        ZQScoreStore::getInstance().clearAll();
        auto observer = ZQModelObjectEventObserver::create("Watcher");
        static_cast<ZQAttributeString*>(observer->attribute("Event Type"))->setValue(c.eventType, true);
        static_cast<ZQAttributeFloat*>(observer->attribute("Limit Number"))->setValue(3.0f, true);
        hud->addChild(observer, true);
        ZQModelController::getInstance()->addModel(observer);
        auto over = screenModel("Over");
        auto overNode = world::uiNode(over);
        ZQModelController::getInstance()->addModel(overNode);
        node = world::worldNode(world);
        auto hudNode = world::uiNode(hud);
        world::connect(*node, "UI", *hudNode);
        if (c.portLeadsSomewhere) world::connect(*hudNode, "Watcher", *overNode);
        ZQModelController::getInstance()->addModel(hudNode);
        ASSERT_NE(playWorld(), nullptr);
        runFrames(5);
        ASSERT_EQ(overlayKey(), "Hud");
        ZQScoreStore::getInstance().entry("").coins.current = c.coins;
        if (c.killCharacter) ZQPInputController::getInstance()->killCharacters();
        for (int frame = 0; frame < 150 && overlayKey() == "Hud"; ++frame) runFrames(1);
        EXPECT_EQ(overlayKey(), c.overlayAfter);
        EXPECT_EQ(field->isGameOver(), c.killCharacter);
    }
}

}  // namespace
