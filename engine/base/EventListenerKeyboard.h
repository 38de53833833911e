/*
 * Declares a listener that takes key events through two optional callbacks, one for presses and
 * one for releases.
 */
#pragma once

#include <functional>

#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListener.h"

namespace cocos2d {

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    // One callback is enough, since onEvent skips an empty one.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

protected:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
    void onEvent(Event* event) override;
};

}  // namespace cocos2d
