#pragma once

#include "engine/base/Event.h"
#include "engine/math/Vec2.h"

namespace cocos2d {

// A mouse button, move or wheel event. The cursor is in design units, origin bottom left.
class EventMouse : public Event {
public:
    enum class MouseEventType { MOUSE_NONE, MOUSE_DOWN, MOUSE_UP, MOUSE_MOVE, MOUSE_SCROLL };
    enum class MouseButton { BUTTON_UNSET = -1, BUTTON_LEFT = 0, BUTTON_RIGHT = 1, BUTTON_MIDDLE = 2,
                             BUTTON_4 = 3, BUTTON_5 = 4 };

    explicit EventMouse(MouseEventType type) : Event(Type::MOUSE), _mouseEventType(type) {}

    MouseEventType getMouseEventType() const { return _mouseEventType; }
    MouseButton getMouseButton() const { return _button; }
    void setMouseButton(MouseButton button) { _button = button; }
    float getCursorX() const { return _cursor.x; }
    float getCursorY() const { return _cursor.y; }
    void setCursorPosition(float x, float y) { _cursor = Vec2(x, y); }
    Vec2 getLocation() const { return _cursor; }
    // Wheel steps: x to the right, y away from the user.
    float getScrollX() const { return _scrollX; }
    float getScrollY() const { return _scrollY; }
    void setScrollData(float x, float y) { _scrollX = x; _scrollY = y; }

private:
    MouseEventType _mouseEventType;
    MouseButton _button = MouseButton::BUTTON_UNSET;
    Vec2 _cursor;
    float _scrollX = 0.0f, _scrollY = 0.0f;
};

}  // namespace cocos2d
