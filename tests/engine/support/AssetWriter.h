#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zqtest {

struct Rgba {
    uint8_t r, g, b, a;
};

// Writes a PNG whose pixel (x, y from the top) is pixel(x, y).
bool writePng(const std::string& path, int width, int height, const std::function<Rgba(int x, int y)>& pixel);

// Writes a PNG of one colour, of any size, row by row: the file stays small (a few hundred
// kilobytes for 8192 x 8192), as a picture of one colour or little detail does. Options
// make it interlaced, or give it image data that inflate to more than its rows hold.
struct BlankPngOptions {
    bool interlaced = false;
    size_t extraBytes = 0;  // zeros after the rows
};
bool writeBlankPng(const std::string& path, int width, int height, Rgba colour, const BlankPngOptions& options = {});

// Writes a PNG of any size row by row, each row's RGBA pixels (`width` * 4 bytes) painted by
// paintRow(y, rgba): the picture is never held whole.
bool writePngRows(const std::string& path, int width, int height,
                  const std::function<void(int y, uint8_t* rgba)>& paintRow);

void writeTextFile(const std::string& path, const std::string& text);

// A bitmap font of the digits 0 to 9, each 6 x 8 white pixels advancing 7: its text at
// fontPath and its picture "digits.png" beside it (the folder must exist).
bool writeDigitFont(const std::string& fontPath);

// One frame of a sprite-frame atlas: its rectangle in the image (pixels from the top
// left; for a rotated frame the image holds it a quarter turn clockwise, h wide and w high).
struct AtlasFrame {
    std::string name;
    int x, y, w, h;
    bool rotated;
};

// The property-list text of an atlas (format 2) naming textureFile.
std::string atlasPlist(const std::string& textureFile, int width, int height, const std::vector<AtlasFrame>& frames);

}  // namespace zqtest
