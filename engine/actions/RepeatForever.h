#pragma once

#include "engine/actions/ActionInterval.h"

namespace cocos2d {

// Runs an action again and again until stopped; time left over when one round ends
// carries into the next.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    RepeatForever() = default;
    // For subclasses made with new: takes a reference to the action; false without one.
    bool initWithAction(ActionInterval* action);

private:
    ActionInterval* _inner = nullptr;
};

}  // namespace cocos2d
