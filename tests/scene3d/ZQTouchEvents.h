#pragma once

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"

namespace zqtest {

// One report of finger 1 through the Director's dispatcher, at a point of a 640 high view
// (from the top left; the design point is from the bottom left).
inline void sendTouch(cocos2d::EventTouch::EventCode code, float x, float y) {
    cocos2d::Touch finger;
    finger.setTouchInfo(1, cocos2d::Vec2(x, y), cocos2d::Vec2(x, 640.0f - y));
    cocos2d::EventTouch event;
    event.setEventCode(code);
    event.setTouches({&finger});
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

}  // namespace zqtest
