#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace cocos2d {

// Changes the target's opacity linearly from its value at start to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(float duration, uint8_t opacity);

    uint8_t _fromOpacity = 255;
    uint8_t _toOpacity = 0;
};

}  // namespace cocos2d
