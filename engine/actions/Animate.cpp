/*
 * Maps the interval's progress to a frame index and sets that frame on the sprite when it changes;
 * a target that is not a Sprite is left alone.
 */
#include "engine/actions/Animate.h"

#include <algorithm>

#include "engine/2d/Sprite.h"
#include "engine/actions/Animation.h"

namespace cocos2d {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* action = new Animate();
    action->_animation = animation;
    animation->retain();
    // Taken once: frames added to the animation later share this duration.
    action->initWithDuration(animation->getDuration());
    action->autorelease();
    return action;
}

Animate::~Animate() {
    if (_animation) _animation->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame counts as shown, so a restart sets frame 0 again.
    _shownFrame = -1;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const auto& frames = _animation->getFrames();
    if (!sprite || frames.empty()) return;
    const int count = static_cast<int>(frames.size());
    // With 4 frames, t = 0.5 gives frame 2; t = 1 would give 4, so it is held at 3.
    const int index = std::min(count - 1, static_cast<int>(t * static_cast<float>(count)));
    if (index != _shownFrame) {
        _shownFrame = index;
        sprite->setSpriteFrame(frames[static_cast<size_t>(index)]);
    }
}

}  // namespace cocos2d
