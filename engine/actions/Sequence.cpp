/*
 * Lays its actions end to end on one time line and, at each update, finishes those whose end has
 * passed before placing the current one. _finished is the index of the current action, and
 * _activeStarted tells whether that action has been started and so needs a stop.
 */
#include "engine/actions/Sequence.h"

#include <cstdarg>

namespace cocos2d {

Sequence* Sequence::create(FiniteTimeAction* first, ...) {
    std::vector<FiniteTimeAction*> actions;
    va_list args;
    va_start(args, first);
    for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*)) actions.push_back(a);
    va_end(args);
    return create(actions);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    float total = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        sequence->_actions.push_back(a);
        sequence->_starts.push_back(total);
        total += a->getDuration();
    }
    sequence->initWithDuration(total);
    sequence->autorelease();
    return sequence;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : _actions) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished = 0;
    _activeStarted = false;
}

void Sequence::stop() {
    if (_activeStarted && _finished < _actions.size()) _actions[_finished]->stop();
    _activeStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = _target;
    const float now = t * _duration;
    retain();  // a CallFunc inside may stop this sequence
    // One update can pass several actions: durations 1, 0 and 2 start at 0, 1 and 1, so time 1.5
    // ends the first two and puts the third at 0.25. A stop() from inside clears _target and ends
    // the loop.
    while (_finished < _actions.size() && _target == target) {
        FiniteTimeAction* action = _actions[_finished];
        const float begin = _starts[_finished];
        const float end = begin + action->getDuration();
        if (t < 1.0f && now < begin) break;
        if (!_activeStarted) {
            action->startWithTarget(target);
            _activeStarted = true;
        }
        // At t = 1 everything left is finished, even if rounding puts `now` just short of the end.
        if (t >= 1.0f || now >= end) {
            action->update(1.0f);
            action->stop();
            _activeStarted = false;
            ++_finished;
            continue;
        }
        // `now` lies between `begin` and `end` here, short of `end`, so the duration is above 0.
        action->update((now - begin) / action->getDuration());
        break;
    }
    release();
}

}  // namespace cocos2d
