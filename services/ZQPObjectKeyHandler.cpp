/*
 * Passes key events from an engine listener to the handler's virtual operations, with one member
 * tracking the listener from enabling to removal.
 */
#include "services/ZQPObjectKeyHandler.h"

#include "engine/base/EventListenerKeyboard.h"
#include "services/ZQHeldListener.h"

ZQPObjectKeyHandler::~ZQPObjectKeyHandler() { removeKeyboardListener(); }

void ZQPObjectKeyHandler::setKeyboardEnabled(int fixedPriority) {
    auto* listener = cocos2d::EventListenerKeyboard::create();
    // Both callbacks capture a bare this, so the listener must not outlive the handler.
    listener->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode code, cocos2d::Event* event) {
        onKeyPressed(code, event);
    };
    listener->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode code, cocos2d::Event* event) {
        onKeyReleased(code, event);
    };
    zqHoldListener(m_keyboardListener, listener, fixedPriority);
}

void ZQPObjectKeyHandler::removeKeyboardListener() { zqReleaseListener(m_keyboardListener); }
