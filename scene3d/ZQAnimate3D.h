#pragma once

#include "engine/3d/Animate3D.h"
#include "engine/actions/RepeatForever.h"

// The clip action a sub-scene runs on its sprite.
class ZQAnimate3D : public cocos2d::Animate3D {
public:
    // Autoreleased; null without an animation.
    static ZQAnimate3D* create(cocos2d::Animation3D* animation);
    ~ZQAnimate3D() override = default;

private:
    ZQAnimate3D() = default;
};

// Loops a clip until a newer clip on the same sprite has faded it out; then it is done and
// stops itself, so the sub-scene drops it.
class ZQAnimateForever : public cocos2d::RepeatForever {
public:
    // Autoreleased; null without a clip.
    static ZQAnimateForever* create(cocos2d::Animate3D* animate);
    bool isDone() const override { return m_done; }
    void step(float dt) override;

private:
    ZQAnimateForever() = default;
    bool m_done = false;
};

// The clip action itself, or the clip inside a looping one; null for other actions.
cocos2d::Animate3D* zqAnimateOf(cocos2d::Action* action);
