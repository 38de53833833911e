/*
 * Sets only a duration; the inherited step() and isDone() do the waiting.
 */
#include "engine/actions/DelayTime.h"

namespace cocos2d {

DelayTime* DelayTime::create(float seconds) {
    auto* action = new DelayTime();
    action->initWithDuration(seconds);
    action->autorelease();
    return action;
}

}  // namespace cocos2d
