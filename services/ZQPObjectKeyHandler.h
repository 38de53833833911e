#pragma once

#include "engine/base/EventKeyboard.h"

namespace cocos2d {
class Event;
class EventListenerKeyboard;
}  // namespace cocos2d

// The keyboard side of an object or component that follows keys: an engine keyboard
// listener in the director's event dispatcher whose pressed and released callbacks reach
// the two operations below. The listener goes when the handler does.
class ZQPObjectKeyHandler {
public:
    ZQPObjectKeyHandler() = default;
    virtual ~ZQPObjectKeyHandler();
    ZQPObjectKeyHandler(const ZQPObjectKeyHandler&) = delete;
    ZQPObjectKeyHandler& operator=(const ZQPObjectKeyHandler&) = delete;

    virtual void onKeyPressed(cocos2d::EventKeyboard::KeyCode code, cocos2d::Event* event) = 0;
    virtual void onKeyReleased(cocos2d::EventKeyboard::KeyCode code, cocos2d::Event* event) = 0;

    // Registers a new listener with this fixed priority; a listener of an earlier call is
    // removed first.
    void setKeyboardEnabled(int fixedPriority);
    void removeKeyboardListener();
    cocos2d::EventListenerKeyboard* keyboardListener() const { return m_keyboardListener; }

private:
    cocos2d::EventListenerKeyboard* m_keyboardListener = nullptr;  // retained
};
