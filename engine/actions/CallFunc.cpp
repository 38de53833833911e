#include "engine/actions/CallFunc.h"

namespace cocos2d {

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* action = new CallFunc();
    action->_function = function;
    action->autorelease();
    return action;
}

void CallFunc::update(float) {
    if (_function) {
        // Kept alive: the function may stop this very action.
        retain();
        std::function<void()> function = _function;
        function();
        release();
    }
}

}  // namespace cocos2d
