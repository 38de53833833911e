#pragma once

#include <string>
#include <vector>

#include "tests/engine/support/AssetWriter.h"

namespace zqtest {

// A part of the screen, in screen pixels from its top left; an empty one stands for the
// whole screen.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// A picture of the X screen (the display in DISPLAY), or of a part of it, for checking what
// a real window shows.
class XScreenShot {
public:
    // Reads the area (within the screen). A busy machine reads a window's area much sooner
    // than the whole screen, and a test looks more often. False when the display cannot be
    // opened or read.
    bool take(const ScreenArea& area = {});
    // Pixel (x, y from the top left of the screen); black outside the area read.
    Rgba pixel(int x, int y) const;
    // The area read.
    bool savePng(const std::string& path) const;

private:
    ScreenArea m_area;
    std::vector<Rgba> m_pixels;
};

// Runs a command line and answers what it printed on standard output.
std::string commandOutput(const std::string& command);

}  // namespace zqtest
