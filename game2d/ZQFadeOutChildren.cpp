#include "game2d/ZQFadeOutChildren.h"

#include <algorithm>

#include "engine/actions/FadeOut.h"
#include "engine/actions/Repeat.h"
#include "common/ZQTruncateToInt.h"

namespace {
constexpr float kAutohideFadeSeconds = 2.0f;
}  // namespace

cocos2d::Action* zqFadeOutChildren(cocos2d::Node* node) {
    cocos2d::Action* last = nullptr;
    for (cocos2d::Node* child : node->getChildren())
        last = child->runAction(cocos2d::Repeat::create(cocos2d::FadeOut::create(kAutohideFadeSeconds), 1));
    return last;
}

uint8_t zqOpacityByte(float factor) {
    // Clamping leaves a NaN from a curve as it is; the truncation makes it 0.
    return static_cast<uint8_t>(zqTruncateToInt(std::clamp(factor, 0.0f, 1.0f) * 255.0f));
}
