/*
 * Turns elapsed time into progress for update(); instants skip the clock and apply progress 1 in a
 * single step.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace cocos2d {

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0f;
    } else {
        _elapsed += dt;
    }
    // With duration 2 and steps of 0.5 the progress runs 0, 0.25, 0.5; a duration of 0 gives 1 at
    // once and avoids the division.
    float progress = _duration > 0.0f ? std::min(1.0f, std::max(0.0f, _elapsed / _duration)) : 1.0f;
    update(progress);
}

// The first-tick test keeps a zero-duration action from counting as done before it has run.
bool ActionInterval::isDone() const { return !_firstTick && _elapsed >= _duration; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1.0f);
}

}  // namespace cocos2d
