/*
 * Lays out UTF-8 text as one sprite for each glyph the bitmap font has. A change of text, width or
 * alignment runs layout again, which first measures the lines and then places the sprites, since
 * alignment needs the final widths. The sprites come from a pool that layout grows but does not
 * shrink, and _glyphs lists those in use. Until a font has loaded, layout places nothing.
 */
#include "engine/2d/LabelBMFont.h"

#include <algorithm>

#include "engine/2d/BMFontConfiguration.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"

namespace cocos2d {

namespace {

// Code points of UTF-8 text; a malformed byte stands for itself.
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The mask keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask
        // 0x0F, so cp goes 2, then 130, then 8364 (0x20AC).
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        // A sequence cut off by the end of the text is malformed, and its missing bytes must not
        // be read.
        bool valid = i + static_cast<size_t>(extra) < text.size() || extra == 0;
        for (int k = 1; valid && k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Only this one byte is consumed, so the bytes after it are decoded afresh.
            cp = c;
            extra = 0;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

LabelBMFont* LabelBMFont::create() {
    auto* label = new LabelBMFont();
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setCascadeColorEnabled(true);
    label->setCascadeOpacityEnabled(true);
    label->autorelease();
    return label;
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    LabelBMFont* label = create();
    // The label is already autoreleased, so returning null on failure does not leak it.
    return label->initWithString(text, fntFile, width, alignment, imageOffset) ? label : nullptr;
}

LabelBMFont::~LabelBMFont() = default;

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    // Loaded before anything is assigned, so a failure leaves the label's present text and font as
    // they were.
    std::shared_ptr<BMFontConfiguration> font = BMFontConfiguration::load(fntFile);
    if (!font) return false;
    _font = std::move(font);
    _text = text;
    _width = width;
    _alignment = alignment;
    _imageOffset = imageOffset;
    layout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    layout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    _alignment = alignment;
    layout();
}

void LabelBMFont::setWidth(float width) {
    _width = width;
    layout();
}

void LabelBMFont::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    // The glyph sprites are children, yet they are the label's own drawing: they take the mask
    // even when other children keep theirs.
    if (!applyChildren)
        for (Sprite* glyph : _pool) glyph->setCameraMask(mask, true);
}

void LabelBMFont::layout() {
    _glyphs.clear();
    if (!_font) return;
    struct Placed {
        const BMFontConfiguration::Glyph* glyph;
        float x;
        size_t line;
    };
    std::vector<Placed> placed;
    // Starts with one line, so empty text still has a widest line (0) and the height of one line.
    std::vector<float> lineWidths(1, 0.0f);
    uint32_t previous = 0;
    for (uint32_t cp : codePoints(_text)) {
        if (cp == '\n') {
            lineWidths.push_back(0.0f);
            // Kerning must not reach across a line break.
            previous = 0;
            continue;
        }
        // The pen is the running width of the current line itself, so the width is complete when
        // the line ends.
        float& pen = lineWidths.back();
        pen += _font->kerning(previous, cp);
        previous = cp;
        const BMFontConfiguration::Glyph* glyph = _font->glyph(cp);
        // A character the font lacks takes no room, but it stays the previous one for kerning.
        if (!glyph) continue;
        placed.push_back({glyph, pen, lineWidths.size() - 1});
        pen += glyph->xAdvance;
    }

    const float lineHeight = _font->getLineHeight();
    const float widest = *std::max_element(lineWidths.begin(), lineWidths.end());
    // The set width is a minimum: lines are not wrapped, and a longer one widens the box.
    const float boxWidth = std::max(_width, widest);
    const float height = lineHeight * static_cast<float>(lineWidths.size());
    setContentSize(Size(boxWidth, height));

    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        // In a box 200 wide, a line of 120 leaves 80: centred text shifts by 40, right-aligned
        // text by 80.
        const float slack = boxWidth - lineWidths[p.line];
        const float shift = _alignment == TextHAlignment::CENTER ? slack / 2.0f
                            : _alignment == TextHAlignment::RIGHT ? slack : 0.0f;
        // At most one sprite is short at this point, because earlier rounds filled the pool up to
        // i.
        if (i == _pool.size()) {
            Sprite* sprite = Sprite::createWithTexture(_font->pageTexture(p.glyph->page), Rect::ZERO);
            sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            sprite->setCameraMask(getCameraMask(), true);
            addChild(sprite);
            _pool.push_back(sprite);
        }
        Sprite* sprite = _pool[i];
        Rect rect = p.glyph->rect;
        rect.origin += _imageOffset;
        sprite->setSpriteFrame(SpriteFrame::createWithTexture(_font->pageTexture(p.glyph->page), rect));
        // Lines count from the top while y runs upward. With two lines of 20 the second has its
        // top at 20; a glyph 12 high with offset 3 then sits at y 5.
        const float lineTop = height - lineHeight * static_cast<float>(p.line);
        sprite->setPosition(shift + p.x + p.glyph->xOffset, lineTop - p.glyph->yOffset - rect.size.height);
        sprite->setVisible(true);
        _glyphs.push_back(sprite);
    }
    // Sprites left from a longer text are hidden and kept for reuse.
    for (size_t i = placed.size(); i < _pool.size(); ++i) _pool[i]->setVisible(false);
}

}  // namespace cocos2d
