/*
 * Plays the rounds by calling the inner action's update() directly, with its own progress split
 * into `times` equal parts.
 */
#include "engine/actions/Repeat.h"

namespace cocos2d {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) return nullptr;
    auto* repeat = new Repeat();
    repeat->_inner = action;
    action->retain();
    repeat->_times = times;
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    // The inner action is started only while rounds remain; after the last one update() has
    // already stopped it.
    if (_completed < _times) _inner->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = _target;
    const float progress = t * static_cast<float>(_times);
    // With 3 rounds, t = 0.5 gives progress 1.5: one round is finished, the next started and put
    // at 0.5. The test on t ends all rounds at 1 whatever the rounding.
    while (_completed < _times && (t >= 1.0f || progress >= static_cast<float>(_completed + 1))) {
        _inner->update(1.0f);
        _inner->stop();
        ++_completed;
        if (_completed < _times) _inner->startWithTarget(target);
    }
    if (_completed < _times) _inner->update(progress - static_cast<float>(_completed));
}

}  // namespace cocos2d
