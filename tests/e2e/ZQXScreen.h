#pragma once

#include <string>
#include <vector>

#include "tests/engine/support/AssetWriter.h"

namespace zqtest {

// A picture of the whole X screen (the display in DISPLAY), for checking what a real
// window shows.
class XScreenShot {
public:
    // False when the display cannot be opened or read.
    bool take();
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Pixel (x, y from the top left of the screen); black outside.
    Rgba pixel(int x, int y) const;
    bool savePng(const std::string& path) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Rgba> m_pixels;
};

// Runs a command line and answers what it printed on standard output.
std::string commandOutput(const std::string& command);

}  // namespace zqtest
