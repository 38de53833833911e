/*
 * Ties an object to the engine's mouse events through one listener, whose four callbacks forward
 * to the object's own methods. Enabling again first removes the old listener, so at most one is
 * registered at a time.
 */
#include "shell/ZQMouseHandler.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerMouse.h"

// The callbacks capture this, so the listener must leave the dispatcher before the object is gone.
ZQMouseHandler::~ZQMouseHandler() { removeMouseListener(); }

void ZQMouseHandler::setMouseEnabled(int fixedPriority) {
    removeMouseListener();
    m_mouseListener = cocos2d::EventListenerMouse::create();
    // create() returns an autoreleased object; this reference keeps the pointer valid until
    // removeMouseListener releases it.
    m_mouseListener->retain();
    m_mouseListener->onMouseDown = [this](cocos2d::EventMouse* event) { onMouseDown(event); };
    m_mouseListener->onMouseUp = [this](cocos2d::EventMouse* event) { onMouseUp(event); };
    m_mouseListener->onMouseMove = [this](cocos2d::EventMouse* event) { onMouseMove(event); };
    m_mouseListener->onMouseScroll = [this](cocos2d::EventMouse* event) { onMouseScroll(event); };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_mouseListener,
                                                                                             fixedPriority);
}

void ZQMouseHandler::removeMouseListener() {
    if (!m_mouseListener) return;
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(m_mouseListener);
    m_mouseListener->release();
    m_mouseListener = nullptr;
}
