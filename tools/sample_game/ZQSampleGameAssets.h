#pragma once

#include <string>
#include <vector>

#include "tools/sample_game/ZQSampleGameLayout.h"

class ZQModelAtlas;
class ZQModelFont;

// The files of the sample game that are not data: pictures, the font and the sounds.
// Each throws std::runtime_error when a file cannot be written.
namespace zqsample {

// One frame of the atlas page: a square of one colour.
struct AtlasSwatch {
    std::string frameName;
    Color color;
};

// The atlas page and its property list, at the atlas model's paths under `folder`.
void writeAtlas(const std::string& folder, const ZQModelAtlas& atlas, const std::vector<AtlasSwatch>& swatches,
                int frameSide);
// The font's .fnt file and its page image, from the pixel font.
void writeFont(const std::string& folder, const ZQModelFont& font);

enum class SoundKind { kClick, kMusic };
// An MP3 made with sox (the tone) and lame (the encoding).
void writeSound(const std::string& path, SoundKind kind);

// The loading splash and the window icon.
void writeSplash(const std::string& path);
void writeIcon(const std::string& path);

}  // namespace zqsample
