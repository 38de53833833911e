#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/math/Rect.h"

namespace cocos2d {

class Texture2D;

// A bitmap font read from an AngelCode BMFont text file (.fnt) and its page images.
// Parsed fonts are cached by full path for the life of the process, so labels made later
// share them.
class BMFontConfiguration {
public:
    struct Glyph {
        Rect rect;  // in the page image, pixels from its top left
        float xOffset = 0.0f;
        float yOffset = 0.0f;  // from the top of the line to the top of the glyph
        float xAdvance = 0.0f;
        int page = 0;
    };

    // Null (and a log line naming the file) when the file is missing or not a regular file
    // within the size limit, is not a BMFont text file, holds a number out of range, or
    // names a page that cannot load or lies outside the game folder.
    static std::shared_ptr<BMFontConfiguration> load(const std::string& fntFile);
    static void purgeCache();

    float getLineHeight() const { return _lineHeight; }
    const Glyph* glyph(uint32_t codePoint) const;
    float kerning(uint32_t first, uint32_t second) const;
    Texture2D* pageTexture(int page) const;

    ~BMFontConfiguration();

private:
    BMFontConfiguration() = default;
    bool parse(const std::string& text, const std::string& path);

    float _lineHeight = 0.0f;
    std::unordered_map<uint32_t, Glyph> _glyphs;
    std::map<std::pair<uint32_t, uint32_t>, float> _kernings;
    std::map<int, Texture2D*> _pages;
};

}  // namespace cocos2d
