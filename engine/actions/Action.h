#pragma once

#include "engine/base/Ref.h"

namespace cocos2d {

class Node;

// Something that changes a node over time. The action manager calls step(dt) every frame
// while the action runs on its target; update(t) applies the progress t in [0, 1].
// An action object may be run again after it stopped (or was stopped): startWithTarget
// resets it, so it restarts from its beginning.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

protected:
    float _duration = 0.0f;
};

}  // namespace cocos2d
