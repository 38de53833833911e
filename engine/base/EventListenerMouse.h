/*
 * Declares a listener with one optional callback each for button down, button up, move and wheel
 * events.
 */
#pragma once

#include <functional>

#include "engine/base/EventListener.h"
#include "engine/base/EventMouse.h"

namespace cocos2d {

class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();

    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;

    // True even with no callback set; onEvent passes over empty ones.
    bool checkAvailable() const override { return true; }

protected:
    EventListenerMouse() : EventListener(Type::MOUSE) {}
    void onEvent(Event* event) override;
};

}  // namespace cocos2d
