#pragma once

#include <string>
#include <vector>

// A small bitmap font written as data: capital letters, digits and a few signs, each a
// 5 x 7 grid of pixels. The sample game draws its font page from it.
namespace zqsample {

struct PixelGlyph {
    char character;
    const char* rows[7];  // '#' for a pixel, top row first
};

const std::vector<PixelGlyph>& pixelFont();

// The BMFont page image and the text of its .fnt file, each pixel of the font drawn as a
// square of `pixelSize`. The page's file name is written into the .fnt text.
struct FontFiles {
    int pageWidth = 0;
    int pageHeight = 0;
    std::vector<bool> pagePixels;  // row-major from the top: true where a glyph is
    std::string fntText;
};
FontFiles buildFont(int pixelSize, const std::string& pageFileName);

}  // namespace zqsample
