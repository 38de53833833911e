#pragma once

#include "engine/math/Color.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace cocos2d {
class Sprite;
}

// Small pieces used across the 2D game field.

// A sprite of one colour and the given size: a one-pixel texture of the colour stretched
// over the texture rectangle (0, 0, size). For flash overlays, button backgrounds, panels.
cocos2d::Sprite* createSolidColorSprite(const cocos2d::Size& size, const cocos2d::Color4B& color);

// The orthogonal projection of p onto the line through a and b. a.x is moved by 0.00001 so
// that a vertical line gives a steep slope instead of a division by zero.
cocos2d::Vec2 projectPointOnLine(float ax, float ay, float bx, float by, float px, float py);

// One-dimensional gradient noise (Perlin's classic noise with 256 gradients): 0 at whole
// numbers, smooth between, in about [-0.5, 0.5]. Its tables are drawn from the game's
// random generator on first use.
float noise1(double x);
