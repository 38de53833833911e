#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

// Where a game field's objects count as on screen: the window widened by the deletion
// thresholds (the back one on the left and right, the sides one below and above), in the
// space of the layer the objects live in.
class ZQScreenArea {
public:
    // A threshold the game leaves "not set" stands for its default wherever it is read.
    static constexpr float kUnsetThreshold = -1.0f;
    static constexpr float kDefaultSidesThreshold = 550.0f;
    static constexpr float kDefaultBackThreshold = 300.0f;

    // The area for a layer at `layerPosition`, with the window and thresholds as they are.
    static cocos2d::Rect around(const cocos2d::Vec2& layerPosition);
};
