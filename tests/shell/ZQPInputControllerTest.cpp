// The input controller on a running UI screen: the arrow keys and Enter move and press the
// highlighted button, the general settings' keys press their game action on key-down and
// release it on key-up, no other key reaches a game action, Backspace and Escape are back
// keys, a release in the game field's frame of its press waits for the end of that frame,
// switched-off input is ignored, and action buttons reach the listeners their filter lets
// through.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectButton.h"
#include "model/ZQAttributeKey.h"
#include "schema/ZQModelGeneralSettings.h"
#include "screens/ZQPScreenUi.h"
#include "tests/shell/ZQScreenTestBase.h"

namespace {

using Key = cocos2d::EventKeyboard::KeyCode;

class ZQPInputControllerTest : public zqtest::ZQScreenTestBase {
protected:
    void TearDown() override {
        ZQPInputController::destroyInstance();
        ZQModelGeneralSettings::destroyInstance();
        ZQScreenTestBase::TearDown();
    }
    // A general setting's key, in the editor's key numbering.
    static void setKey(const std::string& setting, int editorKey) {
        static_cast<ZQAttributeKey*>(ZQModelGeneralSettings::getInstance()->attribute(setting))->setValue(editorKey, true);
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
    static_cast<int>(Key::KEY_PRINT),     static_cast<int>(Key::KEY_F1),        static_cast<int>(Key::KEY_B),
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

constexpr int kKey(Key key) { return static_cast<int>(key); }

struct GameKeysCase {
    const char* description;
    std::vector<std::pair<const char*, int>> settings;  // general settings' keys, editor numbering
    std::map<int, std::vector<int>> actions;           // engine key -> the actions it drives
};

// With the defaults: arrows, J, space, comma, full stop, X and Z. Keys the game did not
// choose (the letters games often use for moving, among them) drive nothing.
const std::map<int, std::vector<int>> kDefaultKeys = {
    {kKey(Key::KEY_UP_ARROW), {ZQPInputController::kActionUp}},
    {kKey(Key::KEY_DOWN_ARROW), {ZQPInputController::kActionDown}},
    {kKey(Key::KEY_LEFT_ARROW), {ZQPInputController::kActionLeft}},
    {kKey(Key::KEY_RIGHT_ARROW), {ZQPInputController::kActionRight}},
    {kKey(Key::KEY_X), {ZQPInputController::kActionMotorBackward}},
    {kKey(Key::KEY_Z), {ZQPInputController::kActionMotorForward}},
    {kKey(Key::KEY_COMMA), {ZQPInputController::kActionLeanLeft}},
    {kKey(Key::KEY_PERIOD), {ZQPInputController::kActionLeanRight}},
    {kKey(Key::KEY_SPACE), {ZQPInputController::kActionShoot}},
    {kKey(Key::KEY_J), {ZQPInputController::kActionJump}},
};

const GameKeysCase kGameKeysCases[] = {
    {"the default settings", {}, kDefaultKeys},
    {"the jump moved to K", {{"Jump Key", 0x4B}}, [] {
         auto keys = kDefaultKeys;
         keys.erase(kKey(Key::KEY_J));
         keys[kKey(Key::KEY_K)] = {ZQPInputController::kActionJump};
         return keys;
     }()},
    {"shooting on a key the key map lacks (Shift): no key shoots", {{"Shoot Key", 0x01000020}}, [] {
         auto keys = kDefaultKeys;
         keys.erase(kKey(Key::KEY_SPACE));
         return keys;
     }()},
    {"one key for two actions drives both", {{"Shoot Key", 0x4A}}, [] {
         auto keys = kDefaultKeys;
         keys.erase(kKey(Key::KEY_SPACE));
         keys[kKey(Key::KEY_J)] = {ZQPInputController::kActionShoot, ZQPInputController::kActionJump};
         return keys;
     }()},
};

// Every engine key is pressed and released: the keys the general settings name press their
// actions on key-down and release them on key-up (a listener hears both), movement and
// motor actions stay held exactly while their key is down, and no other key reaches a
// game action, on press or on release.
TEST_F(ZQPInputControllerTest, TheGeneralSettingsKeysDriveTheGameActionsAndNoOtherKeyDoes) {
    for (const GameKeysCase& row : kGameKeysCases) {
        SCOPED_TRACE(row.description);
        for (const auto& [setting, key] : row.settings) setKey(setting, key);
        ZQPScreenRunner::getInstance()->openModel(screenModel("Menu"));
        runFrames(1);
        static int ownerToken = 0;
        auto* owner = reinterpret_cast<ZQComponent*>(&ownerToken);
        std::vector<int> heard;
        ZQPInputController* controller = ZQPInputController::getInstance();
        for (int action = 1; action <= 16; ++action)
            controller->addActionListener(action, owner, [&heard, action](cocos2d::Node*) { heard.push_back(action); }, 0);
        for (int key = 0; key <= 200; ++key) {
            SCOPED_TRACE(key);
            heard.clear();
            cocos2d::EventKeyboard press(static_cast<Key>(key), true);
            cocos2d::EventKeyboard release(static_cast<Key>(key), false);
            director->getEventDispatcher()->dispatchEvent(&press);
            const std::vector<int> onDown = heard;
            const bool movesOrTurns = !controller->heldActions().empty();
            director->getEventDispatcher()->dispatchEvent(&release);
            auto expected = row.actions.find(key);
            if (expected == row.actions.end()) {
                EXPECT_TRUE(heard.empty()) << heard.size() << " game actions, the first " << heard.front();
                continue;
            }
            EXPECT_EQ(onDown, expected->second) << "pressed on key-down";
            std::vector<int> both = expected->second;
            both.insert(both.end(), expected->second.begin(), expected->second.end());
            EXPECT_EQ(heard, both) << "released on key-up";
            const int first = expected->second.front();
            const bool held = first <= ZQPInputController::kActionLeft || first >= ZQPInputController::kActionMotorBackward;
            EXPECT_EQ(movesOrTurns, held);
            EXPECT_TRUE(controller->heldActions().empty()) << "still held after key-up";
        }
        controller->removeActionListeners(owner);
        ZQPInputController::destroyInstance();
        ZQPScreenRunner::getInstance()->reset();
        ZQModelGeneralSettings::destroyInstance();
    }
}

// Backspace and Escape are the back keys; no other key is.
TEST_F(ZQPInputControllerTest, BackspaceAndEscapeAreTheBackKeys) {
    ZQPScreenRunner::getInstance()->openModel(screenModel("Menu"));
    ZQPInputController::getInstance();
    std::vector<int> backs;
    int current = 0;
    ZQPInputController::setBackKeyHook([&] { backs.push_back(current); });
    for (current = 0; current <= 200; ++current) releaseKey(current);
    ZQPInputController::setBackKeyHook(&ZQPScreen::backKeyOfRunningScreen);
    EXPECT_EQ(backs, std::vector<int>({kKey(Key::KEY_ESCAPE), kKey(Key::KEY_BACKSPACE)}));
}

struct FrameCase {
    const char* description;
    bool fieldFrames;       // a game field ends the frames
    bool releaseNextFrame;  // else in the frame of the press
    bool heldUntilFrameEnd;
};

// In a game field's frame a press and its release both arrive before the frame runs; the
// release waits for the end of that frame, so the press acts in it once. A release in a
// later frame, or without a game field, comes at once.
TEST_F(ZQPInputControllerTest, AReleaseInTheFrameOfItsPressWaitsForTheFramesEnd) {
    const FrameCase cases[] = {
        {"pressed and released in one frame of the field", true, false, true},
        {"released in the next frame", true, true, false},
        {"no game field", false, false, false},
    };
    static int ownerToken = 0;
    auto* owner = reinterpret_cast<ZQComponent*>(&ownerToken);
    for (const FrameCase& row : cases) {
        SCOPED_TRACE(row.description);
        ZQPInputController* controller = ZQPInputController::getInstance();
        if (row.fieldFrames) controller->frameEnded();
        std::vector<std::string> heard;
        controller->addActionListener(ZQPInputController::kActionUp, owner, [&](cocos2d::Node*) { heard.push_back("up"); }, 0);
        controller->actionPressed(ZQPInputController::kActionUp, nullptr);
        if (row.releaseNextFrame) controller->frameEnded();
        controller->actionReleased(ZQPInputController::kActionUp, nullptr);
        EXPECT_EQ(heard.size(), row.heldUntilFrameEnd ? 1u : 2u);
        EXPECT_EQ(controller->heldActions().empty(), !row.heldUntilFrameEnd);
        // A held release follows at the frame's end even when input went off meanwhile.
        controller->setEnabled(false);
        controller->frameEnded();
        EXPECT_EQ(heard.size(), 2u);
        EXPECT_TRUE(controller->heldActions().empty());
        controller->removeActionListeners(owner);
        ZQPInputController::destroyInstance();
    }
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
