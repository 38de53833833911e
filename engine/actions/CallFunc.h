#pragma once

#include <functional>

#include "engine/actions/ActionInterval.h"

namespace cocos2d {

// Calls a function once, at the moment it runs (typically the last step of a sequence).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    void update(float t) override;

private:
    std::function<void()> _function;
};

}  // namespace cocos2d
