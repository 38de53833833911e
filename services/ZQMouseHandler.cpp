/*
 * Ties an engine mouse listener to the handler's virtual operations, so that an override receives
 * the events.
 */
#include "services/ZQMouseHandler.h"

#include "engine/base/EventListenerMouse.h"
#include "services/ZQHeldListener.h"

// The listener's callbacks capture this, so the listener must be unregistered before the handler
// is gone.
ZQMouseHandler::~ZQMouseHandler() { removeMouseListener(); }

void ZQMouseHandler::setMouseEnabled(int fixedPriority) {
    auto* listener = cocos2d::EventListenerMouse::create();
    listener->onMouseDown = [this](cocos2d::EventMouse* event) { onMouseDown(event); };
    listener->onMouseUp = [this](cocos2d::EventMouse* event) { onMouseUp(event); };
    listener->onMouseMove = [this](cocos2d::EventMouse* event) { onMouseMove(event); };
    listener->onMouseScroll = [this](cocos2d::EventMouse* event) { onMouseScroll(event); };
    zqHoldListener(m_mouseListener, listener, fixedPriority);
}

void ZQMouseHandler::removeMouseListener() { zqReleaseListener(m_mouseListener); }
