/*
 * Steps the inner action itself and, once it is done, restarts it in the same step with the time
 * left over. The inner action must be set before startWithTarget().
 */
#include "engine/actions/RepeatForever.h"

#include <cmath>

namespace cocos2d {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* repeat = new RepeatForever();
    repeat->initWithAction(action);
    repeat->autorelease();
    return repeat;
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    // Retained before the old one is released, so that passing the same action again does not free
    // it.
    action->retain();
    if (_inner) _inner->release();
    _inner = action;
    return true;
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    if (!_inner->isDone()) return;
    const float duration = _inner->getDuration();
    // A round of 2 seconds at 5.5 elapsed is 3.5 over, which fmod brings down to 1.5.
    float overshoot = _inner->getElapsed() - duration;
    // Several whole rounds in one step show as their remainder.
    if (duration > 0.0f && overshoot > duration) overshoot = std::fmod(overshoot, duration);
    _inner->startWithTarget(_target);
    // Spends the first tick, which ignores its dt; without it the overshoot would be lost.
    _inner->step(0.0f);
    if (overshoot > 0.0f) _inner->step(overshoot);
}

}  // namespace cocos2d
