#pragma once

#include "engine/math/Size.h"
#include "engine/platform/GLView.h"

// The window's mode and how the game's design size fits it.

// The frame of the windowed mode: half the monitor, turned upright unless the game is
// landscape (orientation 1).
cocos2d::Size zqWindowedFrameSize(int monitorWidth, int monitorHeight, int orientation);

// The resolution policy of a "Screen Adjustment" value for a window of the given size:
// 0 no border, 1 fixed height, 2 fixed width, 3 (and any value outside 0 to 3) by the
// window's aspect ratio: a window at least 1.77 times as long as it is wide, in the game's
// orientation, fixes the short side.
cocos2d::ResolutionPolicy zqResolutionPolicyFor(int screenAdjustment, int orientation, float windowWidth,
                                                float windowHeight);

// The design size the entry point sets: 1136 x 640 for a landscape game, 640 x 1136 else.
cocos2d::Size zqDesignSizeFor(int orientation);

// Full screen: a borderless window over the whole monitor. Windowed: a framed window of
// zqWindowedFrameSize, centred on the monitor. Nothing without a window.
void applyWindowMode(bool fullscreen);

// Logs the orientation, the screen adjustment and the window size, and sets the design
// resolution with the policy of the game's "Screen Adjustment"; an orientation other than
// 0 and 1 keeps the design resolution. Nothing before the general settings are loaded.
void applyResolutionPolicy();
