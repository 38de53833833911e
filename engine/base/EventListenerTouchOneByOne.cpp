/*
 * Creates one-by-one touch listeners already handed to the current autorelease pool.
 */
#include "engine/base/EventListenerTouchOneByOne.h"

namespace cocos2d {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

}  // namespace cocos2d
