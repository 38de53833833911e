#pragma once

#include "scene3d/ZQComponent.h"
#include "services/ZQMouseHandler.h"
#include "services/ZQPObjectKeyHandler.h"
#include "services/ZQPObjectTouchHandler.h"

// Components that turn the player's input into signals. Each listens to the engine's
// events itself (fixed priority 1), wherever its entity is and whether or not it is shown,
// until it goes.

// One keyboard key ("Button", a key code of the game data): "Pressed" true on key-down;
// "Pressed" false then "Released" true on key-up.
class ZQComponentKeyButton : public ZQComponent, public ZQPObjectKeyHandler {
public:
    ZQComponentKeyButton();
    void onKeyPressed(cocos2d::EventKeyboard::KeyCode code, cocos2d::Event* event) override;
    void onKeyReleased(cocos2d::EventKeyboard::KeyCode code, cocos2d::Event* event) override;

private:
    bool matches(cocos2d::EventKeyboard::KeyCode code) const;
};

// Axis values from the arrow keys and A, D, W, S on "X" and "Y" (up is negative), sent on
// every key event.
class ZQComponentKeyMove : public ZQComponent, public ZQPObjectKeyHandler {
public:
    ZQComponentKeyMove();
    void onKeyPressed(cocos2d::EventKeyboard::KeyCode code, cocos2d::Event* event) override;
    void onKeyReleased(cocos2d::EventKeyboard::KeyCode code, cocos2d::Event* event) override;

private:
    void change(cocos2d::EventKeyboard::KeyCode code, float sign);
    cocos2d::Vec2 m_axes;
};

// Touches anywhere on the screen, while a true on "Enabled" has switched it on.
class ZQComponentTouch : public ZQComponent, public ZQPObjectTouchHandler {
public:
    ZQComponentTouch();
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch*, cocos2d::Event*) override {}
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

private:
    bool m_active = false;
    bool m_touching = false;
};

// A touch's place (absolute style, "kControlStyleAbsolute") or its drag from where it began
// (relative style), plus "Offest", times "Scale", on "X" and "Y"; in view coordinates
// (origin top left, y down). The relative style sends 0 and 0 when the touch ends.
class ZQComponentJoystick : public ZQComponent, public ZQPObjectTouchHandler {
public:
    ZQComponentJoystick();
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

private:
    bool absolute() const;
    void emitStick();
    cocos2d::Vec2 m_touchStart;
    cocos2d::Vec2 m_stick;
};

// A UI control button of the 2D screen shown over the scene, named after the "-" of "UI
// Buttons" (or any touch on the screen for "kScreen"): "Pressed" true on press; "Pressed"
// false then "Released" true on release; only while active ("Enabled").
class ZQComponentUIButton : public ZQComponent, public ZQPObjectTouchHandler {
public:
    ~ZQComponentUIButton() override;
    void setModel(const std::shared_ptr<ZQModel>& model) override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch*, cocos2d::Event*) override {}
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

private:
    void onButton(cocos2d::Node* node, bool pressed);
    bool m_active = false;
};

// The button name a "UI Buttons" text names: after its first "-" up to the end of the line,
// or the whole text.
std::string zqUiButtonName(const std::string& text);

// The mouse components listen from the moment they have their model.
class ZQComponentMouse : public ZQComponent, public ZQMouseHandler {
public:
    void setModel(const std::shared_ptr<ZQModel>& model) override;
};

// One mouse button ("Mouse Buttons", the engine's button number).
class ZQComponentMouseButton : public ZQComponentMouse {
public:
    void onMouseDown(cocos2d::EventMouse* event) override;
    void onMouseUp(cocos2d::EventMouse* event) override;
};

// The cursor on "Position", in design units from the bottom left corner of the view.
class ZQComponentMouseMove : public ZQComponentMouse {
public:
    void onMouseMove(cocos2d::EventMouse* event) override;
};

// The wheel's steps on "Scroll".
class ZQComponentMouseScroll : public ZQComponentMouse {
public:
    void onMouseScroll(cocos2d::EventMouse* event) override;
};

// The mouse position that the components send: design units, origin at the bottom left of
// the view, y up. The engine's mouse events carry it so already; defined here once.
cocos2d::Vec2 zqMousePosition(const cocos2d::EventMouse& event);
