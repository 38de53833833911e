/*
 * Creates autoreleased mouse listeners and picks, by the event's type, which of four callbacks
 * receives it.
 */
#include "engine/base/EventListenerMouse.h"

namespace cocos2d {

EventListenerMouse* EventListenerMouse::create() {
    auto* listener = new EventListenerMouse();
    listener->autorelease();
    return listener;
}

void EventListenerMouse::onEvent(Event* event) {
    auto* mouse = static_cast<EventMouse*>(event);
    // Points at the chosen member instead of copying the function. It stays null for MOUSE_NONE,
    // so such an event is dropped.
    const std::function<void(EventMouse*)>* callback = nullptr;
    switch (mouse->getMouseEventType()) {
        case EventMouse::MouseEventType::MOUSE_DOWN: callback = &onMouseDown; break;
        case EventMouse::MouseEventType::MOUSE_UP: callback = &onMouseUp; break;
        case EventMouse::MouseEventType::MOUSE_MOVE: callback = &onMouseMove; break;
        case EventMouse::MouseEventType::MOUSE_SCROLL: callback = &onMouseScroll; break;
        default: break;
    }
    if (callback && *callback) (*callback)(mouse);
}

}  // namespace cocos2d
