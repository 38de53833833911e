#pragma once

#include <set>

#include "engine/math/Vec2.h"
#include "services/ZQMouseHandler.h"
#include "services/ZQPObjectTouchHandler.h"

// The touch and mouse state that scripts and objects ask for: whether a touch is down,
// where it began and where it is, which mouse buttons are pressed and where the mouse is.
// Positions are design units with the origin at the top left of the design area: x as the
// engine reports it, y = the design height minus the engine's y. It takes every touch
// (without swallowing it) and hears the mouse, both with fixed priority 1.
//
// One at a time: launch destroys the old handler before making a new one. Main thread
// only.
class ZQInputHandler : public ZQPObjectTouchHandler, public ZQMouseHandler {
public:
    // Made on first call, with every value cleared and both listeners registered.
    static ZQInputHandler* getInstance();
    static void destroyInstance();

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onMouseDown(cocos2d::EventMouse* event) override;
    void onMouseUp(cocos2d::EventMouse* event) override;
    void onMouseMove(cocos2d::EventMouse* event) override;

    bool isTouchDown() const { return m_touchDown; }
    // Where the touch began and where it is; (0, 0) while no touch is down.
    const cocos2d::Vec2& touchStart() const { return m_touchStart; }
    const cocos2d::Vec2& touchCurrent() const { return m_touchCurrent; }
    // Engine button numbers (EventMouse::MouseButton) of the pressed buttons.
    const std::set<int>& pressedMouseButtons() const { return m_pressedMouseButtons; }
    bool isMouseButtonPressed(int button) const { return m_pressedMouseButtons.count(button) != 0; }
    const cocos2d::Vec2& mousePosition() const { return m_mousePosition; }

private:
    ZQInputHandler() = default;
    // An engine position (design units, origin bottom left) with the origin at the top.
    static cocos2d::Vec2 fromTop(float x, float y);

    bool m_touchDown = false;
    cocos2d::Vec2 m_touchStart;
    cocos2d::Vec2 m_touchCurrent;
    std::set<int> m_pressedMouseButtons;
    cocos2d::Vec2 m_mousePosition;
};
