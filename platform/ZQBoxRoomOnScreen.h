#pragma once

#include "platform/ZQBoxLayout.h"

// A rectangle in desktop pixels: its top-left corner and its size.
struct ZQPixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The room a message box has within the screen (the part of it windows may take), placed as
// SDL's X11 box places itself over `anchor`: its middle over the anchor's middle, and its top
// a third of the height it lacks to fill the anchor below the anchor's top (higher, by a third
// of its excess, when it is taller). The widest box whose frame stays within the screen on
// both sides of that middle, and the tallest whose frame, with the title bar a window manager
// may put above it or push it down by, stays within the screen's top and bottom; no height
// when even the lowest box cannot fit.
ZQBoxRoom zqBoxRoomOnScreen(const ZQPixelRect& screen, const ZQPixelRect& anchor);
