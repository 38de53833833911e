#pragma once

#include <algorithm>
#include <cstdint>

#include "common/ZQTruncateToInt.h"
#include "engine/2d/Node.h"

// The 2-second fade with which images, texts and buttons hide themselves after their
// "Autohide" time. Returns the last action started (null without children).
cocos2d::Action* zqFadeOutChildren(cocos2d::Node* node);

// An opacity factor (0 to 1, clamped) as the engine's 0-255 opacity, truncated. Inline:
// every image of the field asks for it every frame. Clamping leaves a NaN from a curve as
// it is; the truncation makes it 0.
inline uint8_t zqOpacityByte(float factor) {
    return static_cast<uint8_t>(zqTruncateToInt(std::clamp(factor, 0.0f, 1.0f) * 255.0f));
}
