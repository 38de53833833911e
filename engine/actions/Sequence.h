#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace cocos2d {

// Runs its actions one after another. Actions of duration 0 run the moment their turn
// comes, so a CallFunc at the end runs in the step that finishes the action before it.
class Sequence : public ActionInterval {
public:
    // The list ends with nullptr.
    static Sequence* create(FiniteTimeAction* first, ...);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeAction*> _actions;
    std::vector<float> _starts;
    size_t _finished = 0;
    bool _activeStarted = false;
};

}  // namespace cocos2d
