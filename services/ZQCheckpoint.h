#pragma once

#include "engine/math/Vec2.h"

// The last checkpoint reached in one world, filled and read by the game field. A pointA of
// length 0 means there is none.
struct ZQCheckpoint {
    cocos2d::Vec2 pointA{0.0f, 0.0f};
    cocos2d::Vec2 pointB{0.0f, 0.0f};
    float distance = 0.0f;
    int sectionId = -1;  // level-section id
    // The id of the checkpoint powerup's model: that powerup is not placed again when its
    // section is placed at the checkpoint's distance. 0 when unknown (an older record).
    int modelId = 0;
};
