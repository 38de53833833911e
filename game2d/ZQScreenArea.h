#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

// Where a game field's objects count as on screen: the window widened by the deletion
// thresholds (the back one on the left and right, the sides one below and above), in the
// space of the layer the objects live in.
class ZQScreenArea {
public:
    // The area for a layer at `layerPosition`, with the window and thresholds as they are.
    static cocos2d::Rect around(const cocos2d::Vec2& layerPosition);
};
