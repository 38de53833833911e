#pragma once

#include "engine/math/Vec2.h"

// The last checkpoint reached in one world, filled and read by the game field. A pointA of
// length 0 means there is none.
struct ZQCheckpoint {
    cocos2d::Vec2 pointA{0.0f, 0.0f};
    cocos2d::Vec2 pointB{0.0f, 0.0f};
    float distance = 0.0f;
    int sectionId = -1;  // level-section id
};
