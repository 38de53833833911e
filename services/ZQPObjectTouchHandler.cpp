/*
 * Routes an engine listener's began, moved and ended touches to the handler's virtual operations,
 * from setTouchEnabled until the listener is removed.
 */
#include "services/ZQPObjectTouchHandler.h"

#include "engine/base/EventListenerTouchOneByOne.h"
#include "services/ZQHeldListener.h"

// The callbacks hold a bare this, so a listener left registered past this point would call into a
// destroyed object.
ZQPObjectTouchHandler::~ZQPObjectTouchHandler() { removeTouchListener(); }

void ZQPObjectTouchHandler::setTouchEnabled(int fixedPriority) {
    auto* listener = cocos2d::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](cocos2d::Touch* touch, cocos2d::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](cocos2d::Touch* touch, cocos2d::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](cocos2d::Touch* touch, cocos2d::Event* event) { onTouchEnded(touch, event); };
    zqHoldListener(m_touchListener, listener, fixedPriority);
}

void ZQPObjectTouchHandler::removeTouchListener() { zqReleaseListener(m_touchListener); }
