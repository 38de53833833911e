#pragma once

#include "engine/2d/Node.h"

// The 2-second fade with which images, texts and buttons hide themselves after their
// "Autohide" time. Returns the last action started (null without children).
cocos2d::Action* zqFadeOutChildren(cocos2d::Node* node);

// An opacity factor (0 to 1, clamped) as the engine's 0-255 opacity, truncated.
uint8_t zqOpacityByte(float factor);
