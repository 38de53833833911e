/*
 * Blends between the opacity read at start and the requested one.
 */
#include "engine/actions/FadeTo.h"

#include "engine/2d/Node.h"

namespace cocos2d {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start: a second round under Repeat begins at the value the first one reached.
    if (target) _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    float value = _fromOpacity + (static_cast<float>(_toOpacity) - _fromOpacity) * t;
    // The added half rounds to nearest: from 255 to 0 at t = 0.5 the value 127.5 becomes 128.
    _target->setOpacity(static_cast<uint8_t>(value + 0.5f));
}

}  // namespace cocos2d
