#pragma once

#include "engine/actions/FadeTo.h"

namespace cocos2d {

// Fades the target to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

}  // namespace cocos2d
