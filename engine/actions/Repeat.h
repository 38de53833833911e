#pragma once

#include "engine/actions/ActionInterval.h"

namespace cocos2d {

// Runs an action `times` times in a row, restarting it from its beginning each time.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return _inner; }

private:
    FiniteTimeAction* _inner = nullptr;
    unsigned int _times = 1;
    unsigned int _completed = 0;
};

}  // namespace cocos2d
