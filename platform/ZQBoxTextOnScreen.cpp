#include "platform/ZQBoxTextOnScreen.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/ZQBoxTextWrap.h"
#include "platform/ZQX11Window.h"

namespace {

// Where no font can be read: widths (pixels) that fonts at the box's size stay within, a
// character of two or more bytes (accented, or wide as in Chinese) taken twice as wide.
constexpr int kSafeCharWidth = 10;
constexpr int kSafeLineHeight = 16;
// Beyond its text, the box's frame: the box's own space on each side of the text, taken as
// two lines' height (the box scales it with its font), and a border a window manager may add.
constexpr int kSideLines = 2;
constexpr int kBorder = 4;
// SDL's X11 box is never narrower than this (pixels).
constexpr int kNarrowestBox = 200;

// What a box's text is measured with: the width of a line in pixels, and the height of one.
class BoxFont {
public:
    explicit BoxFont(SDL_Window* window);
    ~BoxFont();
    BoxFont(const BoxFont&) = delete;
    BoxFont& operator=(const BoxFont&) = delete;

    int lineHeight() const { return m_lineHeight; }
    int width(const std::string& line) const {
        int width = 0;
        for (size_t at = 0; at < line.size();) {
            const ZQUtf8Char c = zqUtf8CharAt(line, at);
            width += charWidth(c);
            at += c.length;
        }
        return width;
    }

private:
    int charWidth(const ZQUtf8Char& c) const {
        if (!m_read) return c.length == 1 ? kSafeCharWidth : 2 * kSafeCharWidth;
        // A character none of the fonts holds comes from another font of the box's set
        // (Chinese, Japanese, Korean ones among them, wide and taller): two lines' height
        // is wider.
        const int width = glyphWidth(c.codePoint);
        return width >= 0 ? width : 2 * m_lineHeight;
    }
    // The widest of the fonts' glyphs for the character; -1 when none holds one.
    int glyphWidth(char32_t codePoint) const;

    bool m_read = false;
    int m_lineHeight = kSafeLineHeight;
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* m_display = nullptr;
    std::vector<XFontStruct*> m_fonts;
#endif
};

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL's X11 box draws with a font set made of "-*-*-medium-r-normal--*-120-*-*-*-*-*-*": for
// each character set of the locale, the first font of that pattern the server finds. Its
// Latin text comes from the ISO 8859-1 one, or the Unicode one: both are measured, and the
// wider taken.
const char* const kBoxFontPatterns[] = {"-*-*-medium-r-normal--*-120-*-*-*-*-iso8859-1",
                                        "-*-*-medium-r-normal--*-120-*-*-*-*-iso10646-1"};

BoxFont::BoxFont(SDL_Window* window) {
    const std::optional<ZQX11Window> x11 = zqX11WindowOf(window);
    if (!x11) return;
    m_display = x11->display;
    for (const char* pattern : kBoxFontPatterns)
        if (XFontStruct* font = XLoadQueryFont(m_display, pattern)) m_fonts.push_back(font);
    m_read = !m_fonts.empty();
    if (m_read) m_lineHeight = 0;
    for (const XFontStruct* font : m_fonts) m_lineHeight = std::max(m_lineHeight, font->ascent + font->descent);
}

BoxFont::~BoxFont() {
    for (XFontStruct* font : m_fonts) XFreeFont(m_display, font);
}

// A font's glyphs are indexed by two bytes of the code point (row and column); a glyph the
// font lacks has all its metrics zero.
int BoxFont::glyphWidth(char32_t codePoint) const {
    int widest = -1;
    const unsigned row = codePoint >> 8, column = codePoint & 0xFF;
    for (const XFontStruct* font : m_fonts) {
        if (codePoint > 0xFFFF || row < font->min_byte1 || row > font->max_byte1 ||
            column < font->min_char_or_byte2 || column > font->max_char_or_byte2)
            continue;
        if (!font->per_char) {
            widest = std::max(widest, static_cast<int>(font->max_bounds.width));
            continue;
        }
        const unsigned columns = font->max_char_or_byte2 - font->min_char_or_byte2 + 1;
        const XCharStruct& glyph =
            font->per_char[(row - font->min_byte1) * columns + (column - font->min_char_or_byte2)];
        const bool none = glyph.width == 0 && glyph.lbearing == 0 && glyph.rbearing == 0 && glyph.ascent == 0 &&
                          glyph.descent == 0;
        if (!none) widest = std::max(widest, static_cast<int>(glyph.width));
    }
    return widest;
}
#else
BoxFont::BoxFont(SDL_Window*) {}
BoxFont::~BoxFont() = default;
int BoxFont::glyphWidth(char32_t) const { return -1; }
#endif

// Where across the desktop the box's middle comes. SDL's X11 box puts its middle over the
// window's middle, where it adds the window's place within its parent once more: without a
// window manager (the parent is the screen) the box stands off the window's middle by the
// window's own distance from the screen's left edge. Elsewhere, the window's middle.
int boxMiddle(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (const std::optional<ZQX11Window> x11 = zqX11WindowOf(window)) {
        XWindowAttributes attributes;
        int x = 0, y = 0;
        Window child = 0;
        if (XGetWindowAttributes(x11->display, x11->window, &attributes) &&
            XTranslateCoordinates(x11->display, x11->window, attributes.root, 0, 0, &x, &y, &child))
            return x + attributes.x + attributes.width / 2;
    }
#endif
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    return x + width / 2;
}

// How wide the box may be: as far as it reaches on both sides of its middle within the
// screen the window is on. A middle nearer an edge than half the narrowest box SDL makes,
// or past it, leaves that narrowest box: no width keeps such a box whole on the screen.
int boxRoom(SDL_Window* window) {
    const int index = std::max(SDL_GetWindowDisplayIndex(window), 0);
    SDL_Rect screen;
    if (SDL_GetDisplayUsableBounds(index, &screen) != 0 && SDL_GetDisplayBounds(index, &screen) != 0) return 0;
    const int middle = boxMiddle(window);
    const int room = 2 * std::min(middle - screen.x, screen.x + screen.w - middle);
    return std::clamp(room, std::min(kNarrowestBox, screen.w), screen.w);
}

}  // namespace

std::string zqBoxTextWithinScreen(SDL_Window* window, const std::string& text) {
    if (!window) return text;
    const int room = boxRoom(window);
    if (room <= 0) return text;
    const BoxFont font(window);
    const int frame = 2 * (kSideLines * font.lineHeight() + kBorder);
    return zqWrapBoxText(text, std::max(room - frame, 1),
                         [&font](const std::string& line) { return font.width(line); });
}
