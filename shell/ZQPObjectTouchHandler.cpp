/*
 * Routes single touches from the engine to the object's own began, moved and ended methods through
 * one retained listener. Enabling replaces an earlier listener, and the destructor removes the
 * last one, since its callbacks capture this.
 */
#include "shell/ZQPObjectTouchHandler.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"

ZQPObjectTouchHandler::~ZQPObjectTouchHandler() { removeTouchListener(); }

void ZQPObjectTouchHandler::setTouchEnabled(int fixedPriority) {
    removeTouchListener();
    m_touchListener = cocos2d::EventListenerTouchOneByOne::create();
    m_touchListener->retain();
    m_touchListener->onTouchBegan = [this](cocos2d::Touch* touch, cocos2d::Event* event) {
        // The answer decides who follows the touch: after false the engine sends this listener no
        // move or end for it.
        return onTouchBegan(touch, event);
    };
    m_touchListener->onTouchMoved = [this](cocos2d::Touch* touch, cocos2d::Event* event) {
        onTouchMoved(touch, event);
    };
    m_touchListener->onTouchEnded = [this](cocos2d::Touch* touch, cocos2d::Event* event) {
        onTouchEnded(touch, event);
    };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_touchListener,
                                                                                             fixedPriority);
}

void ZQPObjectTouchHandler::removeTouchListener() {
    if (!m_touchListener) return;
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(m_touchListener);
    m_touchListener->release();
    // Null marks the listener as removed, so a second call returns early instead of releasing
    // twice.
    m_touchListener = nullptr;
}
