// The input controller on a running UI screen: the arrow keys and Enter move and press the
// highlighted button, keys without a row in the key map do nothing at all, switched-off
// input is ignored, and action buttons reach the listeners their filter lets through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectButton.h"
#include "screens/ZQPScreenUi.h"
#include "tests/shell/ZQScreenTestBase.h"

namespace {

using Key = cocos2d::EventKeyboard::KeyCode;

class ZQPInputControllerTest : public zqtest::ZQScreenTestBase {
protected:
    void TearDown() override {
        ZQPInputController::destroyInstance();
        ZQScreenTestBase::TearDown();
    }

    // Press and release of one engine key, as the window sends them.
    void releaseKey(int code) {
        cocos2d::EventKeyboard press(static_cast<Key>(code), true);
        cocos2d::EventKeyboard release(static_cast<Key>(code), false);
        director->getEventDispatcher()->dispatchEvent(&press);
        director->getEventDispatcher()->dispatchEvent(&release);
    }
    static std::string highlighted(const ZQPScreen& screen) {
        std::string names;
        for (ZQPObjectButton* button : screen.buttons())
            if (button->isSelected()) names += button->buttonModel()->name();
        return names;
    }
};

struct KeyCase {
    const char* description;
    std::vector<int> keys;  // engine key codes, each pressed and released
    bool enabled;
    std::string highlighted;  // after the keys
    bool opensTarget;         // the lower button leads to the target screen
};

constexpr int kArrowUp = static_cast<int>(Key::KEY_UP_ARROW);
constexpr int kArrowDown = static_cast<int>(Key::KEY_DOWN_ARROW);
constexpr int kEnter = static_cast<int>(Key::KEY_ENTER);
// Keys with no row in the key map, among them those whose engine codes equal the
// handheld codes of the direction pad, its centre and back.
const std::vector<int> kUnmappedKeys = {
    static_cast<int>(Key::KEY_DELETE),    static_cast<int>(Key::KEY_CAPS_LOCK), static_cast<int>(Key::KEY_INSERT),
    static_cast<int>(Key::KEY_HOME),      static_cast<int>(Key::KEY_PG_UP),     static_cast<int>(Key::KEY_ESCAPE),
    static_cast<int>(Key::KEY_TAB),       static_cast<int>(Key::KEY_BACKSPACE), static_cast<int>(Key::KEY_PAUSE),
    static_cast<int>(Key::KEY_PRINT),     static_cast<int>(Key::KEY_SPACE),     static_cast<int>(Key::KEY_A),
    static_cast<int>(Key::KEY_NONE),      4,                                    96,
    97,                                   99,                                   100};

// The lower button is made first, so with nothing highlighted a direction key lights it
// and then moves on from it.
const KeyCase kKeyCases[] = {
    {"the first arrow lights the first button and moves on", {kArrowUp}, true, "Upper", false},
    {"nothing further that way: the highlight stays", {kArrowUp, kArrowUp}, true, "Upper", false},
    {"arrows move it back", {kArrowUp, kArrowDown}, true, "Lower", false},
    {"Enter presses the highlighted button", {kArrowUp, kArrowDown, kEnter}, true, "", true},
    {"Enter without a highlight presses nothing", {kEnter}, true, "", false},
    {"keys without a row move nothing", kUnmappedKeys, true, "", false},
    {"keys without a row press nothing", [] {
         std::vector<int> keys = {kArrowUp, kArrowDown};
         keys.insert(keys.end(), kUnmappedKeys.begin(), kUnmappedKeys.end());
         return keys;
     }(), true, "Lower", false},
    {"switched-off input moves nothing", {kArrowUp, kArrowDown}, false, "", false},
    {"switched-off input presses nothing", {kArrowDown, kEnter}, false, "", false},
};

// No key without a row in the key map reaches a game action, on press or on release.
TEST_F(ZQPInputControllerTest, KeysWithoutARowPressNoGameAction) {
    ZQPScreenRunner::getInstance()->openModel(screenModel("Menu"));
    runFrames(1);
    static int ownerToken = 0;
    auto* owner = reinterpret_cast<ZQComponent*>(&ownerToken);
    std::vector<int> heard;
    for (int action = 1; action <= 16; ++action)
        ZQPInputController::getInstance()->addActionListener(
            action, owner, [&heard, action](cocos2d::Node*) { heard.push_back(action); }, 0);
    for (int key = 0; key <= 200; ++key) {
        if (key == kArrowUp || key == kArrowDown || key == kEnter || key == static_cast<int>(Key::KEY_LEFT_ARROW) ||
            key == static_cast<int>(Key::KEY_RIGHT_ARROW))
            continue;
        releaseKey(key);
    }
    EXPECT_TRUE(heard.empty()) << heard.size() << " game actions, the first " << heard.front();
    ZQPInputController::getInstance()->removeActionListeners(owner);
}

TEST_F(ZQPInputControllerTest, KeysMoveAndPressTheHighlightedButton) {
    for (const KeyCase& row : kKeyCases) {
        SCOPED_TRACE(row.description);
        auto target = screenModel("Target");
        auto menu = screenModel("Menu");
        buttonOn(*menu, "", cocos2d::Vec2(0, 0), target)->setName("Lower");
        buttonOn(*menu, "kBackToButton", cocos2d::Vec2(0, 60))->setName("Upper");
        ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
        runner->openModel(menu);
        runFrames(1);  // the new scene runs from the next frame
        ZQPScreenUi* shown = runner->uiScreen();
        ASSERT_NE(shown, nullptr);
        ZQPInputController::getInstance()->setEnabled(row.enabled);

        for (int key : row.keys) releaseKey(key);
        runFrames(1);

        ASSERT_NE(runner->uiScreen(), nullptr);
        EXPECT_EQ(runner->uiScreen()->screenModel() == target, row.opensTarget);
        if (!row.opensTarget) {
            EXPECT_EQ(highlighted(*shown), row.highlighted);
        }
        ZQPInputController::destroyInstance();
        runner->reset();
        ZQModelController::getInstance()->clear();
    }
}

struct FilterCase {
    const char* description;
    int listenerFilter;  // 0: every source; else a button model's id
    bool fromFirstButton;
    bool heard;
};

TEST_F(ZQPInputControllerTest, ActionButtonsReachTheListenersTheirFilterLetsThrough) {
    auto menu = screenModel("Menu");
    auto first = buttonOn(*menu, "kInputControllerActionButton", cocos2d::Vec2(0, 0));
    auto second = buttonOn(*menu, "kInputControllerActionButton", cocos2d::Vec2(0, 60));
    ZQPScreenRunner::getInstance()->openModel(menu);
    ZQPScreenUi* shown = ZQPScreenRunner::getInstance()->uiScreen();
    ASSERT_NE(shown, nullptr);
    ZQPObjectButton* firstButton = nullptr;
    ZQPObjectButton* secondButton = nullptr;
    for (ZQPObjectButton* button : shown->buttons()) {
        if (button->buttonModel() == first) firstButton = button;
        if (button->buttonModel() == second) secondButton = button;
    }
    ASSERT_TRUE(firstButton && secondButton);

    const FilterCase cases[] = {
        {"an unfiltered listener hears every button", 0, false, true},
        {"a filtered listener hears its own button", first->id(), true, true},
        {"a filtered listener ignores other buttons", first->id(), false, false},
    };
    // Runtime components come with the game field; any distinct address stands for one.
    static int ownerToken = 0;
    auto* owner = reinterpret_cast<ZQComponent*>(&ownerToken);
    for (const FilterCase& row : cases) {
        SCOPED_TRACE(row.description);
        ZQPInputController* controller = ZQPInputController::getInstance();
        std::vector<std::string> heard;
        controller->addActionListener(ZQPInputController::kActionButtonPressed, owner,
                                      [&](cocos2d::Node*) { heard.push_back("press"); }, row.listenerFilter);
        controller->addActionListener(ZQPInputController::kActionButtonReleased, owner,
                                      [&](cocos2d::Node*) { heard.push_back("release"); }, row.listenerFilter);
        ZQPObjectButton* source = row.fromFirstButton ? firstButton : secondButton;
        source->selected();
        source->unselected();
        EXPECT_EQ(heard, row.heard ? std::vector<std::string>({"press", "release"}) : std::vector<std::string>());
        controller->removeActionListeners(owner);
    }

    // A component that goes takes all its listeners along, two on one action included.
    {
        ZQPInputController* controller = ZQPInputController::getInstance();
        int heard = 0;
        for (int i = 0; i < 2; ++i)
            controller->addActionListener(ZQPInputController::kActionButtonPressed, owner, [&](cocos2d::Node*) { ++heard; }, 0);
        controller->removeActionListeners(owner);
        firstButton->selected();
        firstButton->unselected();
        EXPECT_EQ(heard, 0) << "a listener of a removed component was still called";
    }

    // With input switched off no button action reaches anyone; a direct dispatch still does.
    ZQPInputController* controller = ZQPInputController::getInstance();
    int calls = 0;
    controller->addActionListener(ZQPInputController::kActionButtonPressed, owner, [&](cocos2d::Node*) { ++calls; }, 0);
    controller->setEnabled(false);
    firstButton->selected();
    EXPECT_EQ(calls, 0);
    controller->dispatchAction(firstButton, ZQPInputController::kActionButtonPressed, 0);
    EXPECT_EQ(calls, 1);
}

}  // namespace
