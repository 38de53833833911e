#pragma once

#include "engine/actions/ActionInterval.h"

namespace cocos2d {

class Animation;

// Shows the frames of an animation on a Sprite target, one after another.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Animation* getAnimation() const { return _animation; }

private:
    Animation* _animation = nullptr;
    int _shownFrame = -1;
};

}  // namespace cocos2d
