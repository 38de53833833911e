/*
 * Creates clip actions and drives the looping one. Its step advances the clip inside and, once
 * that is done, either ends the loop or restarts the clip with the time left over.
 */
#include "scene3d/ZQAnimate3D.h"

#include <cmath>

#include "engine/2d/Node.h"

ZQAnimate3D* ZQAnimate3D::create(cocos2d::Animation3D* animation) {
    auto* animate = new ZQAnimate3D();
    if (!animate->init(animation)) {
        delete animate;
        return nullptr;
    }
    animate->autorelease();
    return animate;
}

ZQAnimateForever* ZQAnimateForever::create(cocos2d::Animate3D* animate) {
    auto* forever = new ZQAnimateForever();
    if (!forever->initWithAction(animate)) {
        delete forever;
        return nullptr;
    }
    forever->autorelease();
    return forever;
}

void ZQAnimateForever::step(float dt) {
    auto* inner = static_cast<cocos2d::Animate3D*>(getInnerAction());
    inner->step(dt);
    if (!inner->isDone()) return;
    if (inner->getState() == cocos2d::Animate3D::State::FadeOut) {
        m_done = true;
        if (_target) _target->stopAction(this);
        return;
    }
    const float duration = inner->getDuration();
    float diff = inner->getElapsed() - duration;
    // Time past the end carries into the next round: a 2 s clip at 2.3 s resumes at 0.3 s, and one
    // 5 s over resumes at 1 s.
    if (duration > 0.0f && diff > duration) diff = std::fmod(diff, duration);
    inner->startWithTarget(_target);
    // In cocos2d the first step after a start only zeroes the elapsed time; without this one, diff
    // would be lost.
    inner->step(0.0f);
    inner->step(diff);
}

cocos2d::Animate3D* zqAnimateOf(cocos2d::Action* action) {
    if (auto* forever = dynamic_cast<cocos2d::RepeatForever*>(action))
        return dynamic_cast<cocos2d::Animate3D*>(forever->getInnerAction());
    return dynamic_cast<cocos2d::Animate3D*>(action);
}
