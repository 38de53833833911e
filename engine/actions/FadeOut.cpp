/*
 * A FadeTo whose end value is 0, whatever opacity the node starts with.
 */
#include "engine/actions/FadeOut.h"

namespace cocos2d {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration, 0);
    action->autorelease();
    return action;
}

}  // namespace cocos2d
