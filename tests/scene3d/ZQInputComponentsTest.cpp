// Input components on a placed asset: keys and the mouse, through the engine's dispatcher.
#include <gtest/gtest.h>

#include "components/ZQComponentInput.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventMouse.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "model/ZQAttributeKey.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentKeyButton.h"
#include "schema/ZQModelComponentJoystick.h"
#include "schema/ZQModelComponentUIButton.h"
#include "model/ZQAttributeBool.h"
#include "schema/ZQModelComponentKeyMove.h"
#include "model/ZQAttributePoint.h"
#include "schema/ZQModelComponentMouseButton.h"
#include "schema/ZQModelComponentMouseMove.h"
#include "schema/ZQModelEntityAsset.h"
#include "tests/scene3d/ZQPhysicsFixture.h"
#include "tests/scene3d/ZQTouchEvents.h"

namespace {

using Key = cocos2d::EventKeyboard::KeyCode;
using Signals = std::vector<std::string>;

// Every test here runs the same way: component models go onto a placed asset, the scene opens and
// steps, recorders are attached to the outputs, and made-up events then go to the director's
// dispatcher. The components hear them through the listeners they registered themselves, so that
// registration is tested along with the signals. A recorder needs the entity, which is there only
// once the scene has opened, so it has to be attached before the first event is sent.
class ZQInputComponentsTest : public zqtest::PhysicsFixture {
protected:
    // The event may live on the stack because dispatchEvent calls its listeners before it returns.
    void key(Key code, bool pressed) {
        cocos2d::EventKeyboard event(code, pressed);
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    // Button tests pass 0, 0 for the cursor, since what they check depends on the button and not
    // on the place.
    void mouse(cocos2d::EventMouse::MouseEventType type, cocos2d::EventMouse::MouseButton button, float x, float y) {
        cocos2d::EventMouse event(type);
        event.setMouseButton(button);
        event.setCursorPosition(x, y);
        director->getEventDispatcher()->dispatchEvent(&event);
    }
};

// Held keys add up per axis and are not clamped to one; each key event sends both axes, even when
// neither changed.
TEST_F(ZQInputComponentsTest, KeyMoveSendsBothAxesOnEveryKey) {
    auto model = ZQModelComponentKeyMove::create("Keys");
    ZQEntityAssetCc* entity = holding(model);
    zqtest::SignalRecorder* x = listen(*model, "X", entity);
    zqtest::SignalRecorder* y = listen(*model, "Y", entity);
    key(Key::KEY_LEFT_ARROW, true);
    key(Key::KEY_A, true);
    key(Key::KEY_LEFT_ARROW, false);
    key(Key::KEY_SPACE, true);
    key(Key::KEY_UP_ARROW, true);
    key(Key::KEY_S, true);
    // Left gives -1, A on top of it -2, and letting Left go returns to -1; Space, Up and S leave X
    // alone but still send it.
    EXPECT_EQ(x->signals, (Signals{"X=-1", "X=-2", "X=-1", "X=-1", "X=-1", "X=-1"}));
    // Up counts -1 and S +1, so holding both brings Y back to 0.
    EXPECT_EQ(y->signals, (Signals{"Y=0", "Y=0", "Y=0", "Y=0", "Y=-1", "Y=0"}));
}

TEST_F(ZQInputComponentsTest, KeyButtonFollowsItsOwnKeyOnly) {
    auto model = ZQModelComponentKeyButton::create("Fire");
    // 0x41 + 5 = 0x46: the model stores a letter code counted from A, while the events below carry
    // the engine's KeyCode.
    static_cast<ZQAttributeKey*>(model->attribute("Button"))->setValue(0x41 + ('f' - 'a'), true);  // data code of F
    ZQEntityAssetCc* entity = holding(model);
    zqtest::SignalRecorder* pressed = listen(*model, "Pressed", entity);
    zqtest::SignalRecorder* released = listen(*model, "Released", entity);
    // G comes first and must leave no trace in either recorder.
    key(Key::KEY_G, true);
    key(Key::KEY_F, true);
    key(Key::KEY_F, false);
    // "Pressed" reports both edges, true and then false; "Released" speaks only at the release,
    // with true.
    EXPECT_EQ(pressed->signals, (Signals{"Pressed=true", "Pressed=false"}));
    EXPECT_EQ(released->signals, (Signals{"Released=true"}));
}

// Relative, scale 2: down at (100, 50) sends 0, 0; a drag to (110, 40) sends 20, -20; the
// end sends 0, 0. Absolute, scale 1: down at (100, 50) sends 100, 50 and the end nothing.
TEST_F(ZQInputComponentsTest, JoystickSendsTheTouchOrItsDrag) {
    // "Relative" keeps the control style it was created with; only the other joystick has its
    // style set.
    auto relative = ZQModelComponentJoystick::create("Relative");
    static_cast<ZQAttributePoint*>(relative->attribute("Scale"))->setValue(cocos2d::Vec2(2, 2), true);
    auto absolute = ZQModelComponentJoystick::create("Absolute");
    zqtest::setText(*absolute, "Control Style", "kControlStyleAbsolute");
    auto placed = place(nullptr, "Holder", cocos2d::Vec3());
    // Both joysticks sit on one entity and hear the same touches, so a single drag exercises the
    // two styles side by side.
    placed->asset()->addChild(relative, true);
    placed->asset()->addChild(absolute, true);
    open();
    steps(1);
    ZQEntityAssetCc* entity = entityOf(placed);
    zqtest::SignalRecorder* relativeX = listen(*relative, "X", entity);
    zqtest::SignalRecorder* relativeY = listen(*relative, "Y", entity);
    zqtest::SignalRecorder* absoluteX = listen(*absolute, "X", entity);
    using zqtest::sendTouch;
    sendTouch(cocos2d::EventTouch::EventCode::BEGAN, 100, 50);
    sendTouch(cocos2d::EventTouch::EventCode::MOVED, 110, 40);
    sendTouch(cocos2d::EventTouch::EventCode::ENDED, 110, 40);
    EXPECT_EQ(relativeX->signals, (Signals{"X=0", "X=20", "X=0"}));
    EXPECT_EQ(relativeY->signals, (Signals{"Y=0", "Y=-20", "Y=0"}));
    // The move sends the touch's own place, 110, not the 10 it was dragged; the end adds no third
    // signal.
    EXPECT_EQ(absoluteX->signals, (Signals{"X=100", "X=110"}));
}

// Only the first dash cuts, so later ones stay in the name. Text without a dash is the name as a
// whole, and nothing after the dash gives an empty name.
TEST(UiButtonNameTest, TheNameAfterTheFirstDashUpToTheLineEnd) {
    EXPECT_EQ(zqUiButtonName("Menu-Fire"), "Fire");
    EXPECT_EQ(zqUiButtonName("Menu-Fire-Left\nmore"), "Fire-Left");
    EXPECT_EQ(zqUiButtonName("Fire"), "Fire");
    EXPECT_EQ(zqUiButtonName("Menu-"), "");
}

// "kScreen": any touch presses and releases while enabled; a disabled one claims nothing.
TEST_F(ZQInputComponentsTest, ScreenUiButtonFollowsTouchesWhileEnabled) {
    auto on = ZQModelComponentUIButton::create("On");
    zqtest::setText(*on, "UI Buttons", "kScreen");
    auto off = ZQModelComponentUIButton::create("Off");
    zqtest::setText(*off, "UI Buttons", "kScreen");
    // Switched off on the model before the scene opens, so this component is disabled from its
    // start.
    zqtest::setFlag(*off, "Enabled", false);
    auto placed = place(nullptr, "Holder", cocos2d::Vec3());
    placed->asset()->addChild(on, true);
    placed->asset()->addChild(off, true);
    open();
    steps(1);
    ZQEntityAssetCc* entity = entityOf(placed);
    zqtest::SignalRecorder* onPressed = listen(*on, "Pressed", entity);
    zqtest::SignalRecorder* offPressed = listen(*off, "Pressed", entity);
    // One touch that begins and ends at the same point: the enabled button must answer with one
    // true and one false.
    for (auto code : {cocos2d::EventTouch::EventCode::BEGAN, cocos2d::EventTouch::EventCode::ENDED})
        zqtest::sendTouch(code, 10, 10);
    EXPECT_EQ(onPressed->signals, (Signals{"Pressed=true", "Pressed=false"}));
    EXPECT_TRUE(offPressed->signals.empty());
}

TEST_F(ZQInputComponentsTest, MouseButtonAndPosition) {
    auto button = ZQModelComponentMouseButton::create("Click");
    zqtest::setText(*button, "Mouse Buttons", "1");
    auto move = ZQModelComponentMouseMove::create("Cursor");
    auto placed = place(nullptr, "Holder", cocos2d::Vec3());
    placed->asset()->addChild(button, true);
    placed->asset()->addChild(move, true);
    open();
    steps(1);
    ZQEntityAssetCc* entity = entityOf(placed);
    zqtest::SignalRecorder* pressed = listen(*button, "Pressed", entity);
    zqtest::SignalRecorder* released = listen(*button, "Released", entity);
    using Type = cocos2d::EventMouse::MouseEventType;
    using Button = cocos2d::EventMouse::MouseButton;
    // With "Mouse Buttons" at "1" the left button must stay silent; the right button's down and up
    // make up all the signals expected below.
    mouse(Type::MOUSE_DOWN, Button::BUTTON_LEFT, 0, 0);
    mouse(Type::MOUSE_DOWN, Button::BUTTON_RIGHT, 0, 0);
    mouse(Type::MOUSE_UP, Button::BUTTON_RIGHT, 0, 0);
    EXPECT_EQ(pressed->signals, (Signals{"Pressed=true", "Pressed=false"}));
    EXPECT_EQ(released->signals, (Signals{"Released=true"}));
    // The engine's cursor has its origin at the bottom left: 40 above the bottom edge
    // stays 40, as a cursor 600 down a 640-high window.
    cocos2d::EventMouse at(Type::MOUSE_MOVE);
    // This event is never dispatched: zqMousePosition is called on it directly.
    at.setCursorPosition(100, 40);
    EXPECT_EQ(zqMousePosition(at), cocos2d::Vec2(100, 40));
}

}  // namespace
