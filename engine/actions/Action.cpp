/*
 * Stores the target without retaining it; stop() clears only _target, so getOriginalTarget() still
 * answers.
 */
#include "engine/actions/Action.h"

namespace cocos2d {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

}  // namespace cocos2d
