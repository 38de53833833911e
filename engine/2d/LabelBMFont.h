#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/renderer/Types.h"

namespace cocos2d {

class BMFontConfiguration;
class Sprite;

// Text in a bitmap font: one sprite child per visible glyph, laid out line by line ('\n'
// breaks lines). The content size is the widest line (or the given width, when larger) by
// the number of lines times the font's line height. Alignment places each line within that
// width. Colour and opacity pass to the glyphs.
class LabelBMFont : public Node {
public:
    // An empty label; initWithString gives it a font and text.
    static LabelBMFont* create();
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0.0f,
                               TextHAlignment alignment = TextHAlignment::LEFT,
                               const Vec2& imageOffset = Vec2::ZERO);
    ~LabelBMFont() override;

    // False (the label unchanged) when the font file is missing or cannot be parsed.
    // imageOffset shifts where glyphs are taken from in the page images.
    bool initWithString(const std::string& text, const std::string& fntFile, float width = 0.0f,
                        TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return _alignment; }
    void setWidth(float width);
    // The glyphs are part of the label: they always take its camera mask, the ones made
    // later for a longer text too, so every camera that draws the label draws all its text.
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;

    // Glyph sprites in text order (characters without a glyph have none).
    const std::vector<Sprite*>& getGlyphSprites() const { return _glyphs; }

private:
    LabelBMFont() = default;
    void layout();

    std::shared_ptr<BMFontConfiguration> _font;
    std::string _text;
    float _width = 0.0f;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    Vec2 _imageOffset;
    std::vector<Sprite*> _glyphs;  // shown, in text order
    std::vector<Sprite*> _pool;    // every glyph child; those beyond _glyphs are hidden for reuse
};

}  // namespace cocos2d
