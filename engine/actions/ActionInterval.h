#pragma once

#include "engine/actions/Action.h"

namespace cocos2d {

// A finite action spread over its duration. The first step after (re)starting applies
// progress 0, so an action started in the middle of a frame does not also consume that
// frame's time; each later step adds its dt.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return _elapsed; }

protected:
    bool initWithDuration(float duration);

    float _elapsed = 0.0f;
    bool _firstTick = true;
};

// A finite action that happens at once (duration 0).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

private:
    bool _done = false;
};

}  // namespace cocos2d
