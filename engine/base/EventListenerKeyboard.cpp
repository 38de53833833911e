/*
 * Creates autoreleased keyboard listeners and routes each key event to the press or the release
 * callback.
 */
#include "engine/base/EventListenerKeyboard.h"

namespace cocos2d {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

void EventListenerKeyboard::onEvent(Event* event) {
    // The cast is unchecked: the event must be an EventKeyboard.
    auto* key = static_cast<EventKeyboard*>(event);
    auto& callback = key->isPressed() ? onKeyPressed : onKeyReleased;
    if (callback) callback(key->getKeyCode(), event);
}

}  // namespace cocos2d
