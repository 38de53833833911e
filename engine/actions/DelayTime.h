#pragma once

#include "engine/actions/ActionInterval.h"

namespace cocos2d {

// Waits for its duration and changes nothing (a pause inside a sequence).
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    void update(float) override {}
};

}  // namespace cocos2d
