// A button's own key ("Keyboard Key") presses it as a touch does: key-down presses it,
// key-up lets it go and activates it, and the key then drives no game action. A hidden or
// disabled button takes no key, -1 (like a key the key map lacks) binds none, and a button
// whose screen leaves while its key is down does not act.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectButton.h"
#include "model/ZQAttributeKey.h"
#include "screens/ZQPScreenUi.h"
#include "tests/shell/ZQScreenTestBase.h"

namespace {

using Key = cocos2d::EventKeyboard::KeyCode;

constexpr int kEditorP = 0x50;
constexpr int kEditorJ = 0x4A;

struct ButtonKeyCase {
    const char* description;
    int keyboardKey;  // the button's, editor numbering
    Key pressed;
    bool hidden;
    bool disabled;
    bool opensTarget;
    bool jumps;  // the jump action is heard
    bool gameInputOff = false;
};

const ButtonKeyCase kCases[] = {
    {"its key opens the button's link", kEditorP, Key::KEY_P, false, false, true, false},
    {"another key does not", kEditorP, Key::KEY_O, false, false, false, false},
    {"its key works while game input is off, as the pointer does", kEditorP, Key::KEY_P, false, false, true, false,
     true},
    {"the game's jump key given to a button presses the button, not the jump", kEditorJ, Key::KEY_J, false, false,
     true, false},
    {"a hidden button takes no key, which stays the game's", kEditorJ, Key::KEY_J, true, false, false, true},
    {"a disabled button takes no key", kEditorP, Key::KEY_P, false, true, false, false},
    {"Return, which the key map lacks (only Enter is in it), binds none", 0x01000004, Key::KEY_ENTER, false, false,
     false, false},
};

class ZQPScreenButtonKeysTest : public zqtest::ZQScreenTestBase {
protected:
    void TearDown() override {
        ZQPInputController::destroyInstance();
        ZQScreenTestBase::TearDown();
    }
    // A menu with one button bound to the key, leading to the target screen; drawn once.
    ZQPObjectButton* showButton(int keyboardKey) {
        target = screenModel("Target");
        auto menu = screenModel("Menu");
        auto model = buttonOn(*menu, "", cocos2d::Vec2(0, 0), target);
        static_cast<ZQAttributeKey*>(model->attribute("Keyboard Key"))->setValue(keyboardKey, true);
        runner->openModel(menu);
        runFrames(1);
        shown = runner->uiScreen();
        return shown->buttons().front();
    }
    void send(Key key, bool down) {
        cocos2d::EventKeyboard event(key, down);
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    bool targetShown() const { return runner->uiScreen()->screenModel() == target; }

    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
    std::shared_ptr<ZQModelScreen> target;
    ZQPScreenUi* shown = nullptr;
};

TEST_F(ZQPScreenButtonKeysTest, AButtonsKeyPressesItAsATouchDoes) {
    static int ownerToken = 0;
    auto* owner = reinterpret_cast<ZQComponent*>(&ownerToken);
    for (const ButtonKeyCase& row : kCases) {
        SCOPED_TRACE(row.description);
        ZQPObjectButton* button = showButton(row.keyboardKey);
        if (row.hidden) {
            button->setVisible(false);
            button->update(0.0f);
        }
        if (row.disabled) button->setEnabled(false);
        int jumps = 0;
        ZQPInputController::getInstance()->setEnabled(!row.gameInputOff);
        ZQPInputController::getInstance()->addActionListener(ZQPInputController::kActionJump, owner,
                                                             [&](cocos2d::Node*) { ++jumps; }, 0);
        send(row.pressed, true);
        EXPECT_EQ(button->isSelected(), row.opensTarget) << "pressed while the key is down";
        EXPECT_FALSE(targetShown()) << "nothing acts before key-up";
        send(row.pressed, false);
        runFrames(1);
        EXPECT_EQ(targetShown(), row.opensTarget);
        EXPECT_EQ(jumps > 0, row.jumps);
        ZQPInputController::destroyInstance();
        runner->reset();
        ZQModelController::getInstance()->clear();
    }
}

TEST_F(ZQPScreenButtonKeysTest, NoKeyPressesAButtonBoundToMinusOne) {
    showButton(-1);
    // Game input off: no arrow lights the button and no Enter presses it, while a button's
    // own key still would.
    ZQPInputController::getInstance()->setEnabled(false);
    for (int key = 0; key <= 200; ++key) {
        send(static_cast<Key>(key), true);
        send(static_cast<Key>(key), false);
    }
    runFrames(1);
    EXPECT_EQ(runner->uiScreen(), shown);
}

TEST_F(ZQPScreenButtonKeysTest, AButtonWhoseScreenLeavesWhileItsKeyIsDownDoesNotAct) {
    ZQPObjectButton* button = showButton(kEditorP);
    send(Key::KEY_P, true);
    ASSERT_TRUE(button->isSelected());
    auto other = screenModel("Other");
    runner->openModel(other);
    send(Key::KEY_P, false);
    EXPECT_FALSE(button->isSelected());
    runFrames(1);
    EXPECT_EQ(runner->uiScreen()->screenModel(), other);
    EXPECT_EQ(runner->modelStack().size(), 2u) << "the button did not open its link";
}

}  // namespace
