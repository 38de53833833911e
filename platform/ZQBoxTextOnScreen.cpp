#include "platform/ZQBoxTextOnScreen.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ZQBoxLayout.h"
#include "platform/ZQBoxRoomOnScreen.h"
#include "platform/ZQX11Window.h"

namespace {

// Where no font can be read: sizes (pixels) that fonts at the box's size stay within, a
// character of two or more bytes (accented, or wide as in Chinese) taken twice as wide.
constexpr int kSafeCharWidth = 10;
constexpr int kSafeLineHeight = 20;

// What a box's text is measured with: the width of a character in pixels, and the height
// of a line.
class BoxFont {
public:
    explicit BoxFont(SDL_Window* window);
    ~BoxFont();
    BoxFont(const BoxFont&) = delete;
    BoxFont& operator=(const BoxFont&) = delete;

    int lineHeight() const { return m_lineHeight; }
    int width(std::string_view character) const {
        const ZQUtf8Char c = zqUtf8CharAt(character, 0);
        if (!m_read) return c.length == 1 ? kSafeCharWidth : 2 * kSafeCharWidth;
        // A character none of the fonts holds comes from another font of the box's set
        // (Chinese, Japanese, Korean ones among them, wide and taller): two lines' height
        // is wider.
        const int width = glyphWidth(c.codePoint);
        return width >= 0 ? width : 2 * m_lineHeight;
    }

private:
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
// A line of the box is as tall as the fonts its characters come from; the fonts of Chinese,
// Japanese and Korean, which a UTF-8 locale's set holds, stand taller than the Latin ones at
// the same size. The box is laid out for the tallest of them all.
const char* const kBoxFontSetPatterns[] = {
    "-*-*-medium-r-normal--*-120-*-*-*-*-iso8859-1",      "-*-*-medium-r-normal--*-120-*-*-*-*-iso10646-1",
    "-*-*-medium-r-normal--*-120-*-*-*-*-jisx0208.1983-0", "-*-*-medium-r-normal--*-120-*-*-*-*-jisx0201.1976-0",
    "-*-*-medium-r-normal--*-120-*-*-*-*-ksc5601.1987-0",  "-*-*-medium-r-normal--*-120-*-*-*-*-gb2312.1980-0",
    "-*-*-medium-r-normal--*-120-*-*-*-*-big5-0"};

// The height of the first font of the pattern the server finds (which is the one a font set
// takes), read without loading it; 0 when there is none.
int firstFontHeight(Display* display, const char* pattern) {
    int count = 0;
    XFontStruct* info = nullptr;
    char** names = XListFontsWithInfo(display, pattern, 1, &count, &info);
    const int height = count > 0 ? info->ascent + info->descent : 0;
    if (names) XFreeFontInfo(names, info, count);
    return height;
}

BoxFont::BoxFont(SDL_Window* window) {
    const std::optional<ZQX11Window> x11 = zqX11WindowOf(window);
    if (!x11) return;
    m_display = x11->display;
    for (const char* pattern : kBoxFontPatterns)
        if (XFontStruct* font = XLoadQueryFont(m_display, pattern)) m_fonts.push_back(font);
    m_read = !m_fonts.empty();
    if (!m_read) return;
    m_lineHeight = 0;
    for (const char* pattern : kBoxFontSetPatterns)
        m_lineHeight = std::max(m_lineHeight, firstFontHeight(m_display, pattern));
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

// The window as SDL's X11 box places itself over it: the box's middle over the window's
// middle, and its top a third of the height the box lacks to fill the window below the
// window's top (higher, by a third of its excess, when the box is taller). SDL adds the
// window's place within its parent once more: without a window manager (the parent is the
// screen) the box stands off the window by the window's own distance from the screen's edges.
// Elsewhere, the window itself.
ZQPixelRect boxAnchor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (const std::optional<ZQX11Window> x11 = zqX11WindowOf(window)) {
        XWindowAttributes attributes;
        int x = 0, y = 0;
        Window child = 0;
        if (XGetWindowAttributes(x11->display, x11->window, &attributes) &&
            XTranslateCoordinates(x11->display, x11->window, attributes.root, 0, 0, &x, &y, &child))
            return {x + attributes.x, y + attributes.y, attributes.width, attributes.height};
    }
#endif
    ZQPixelRect anchor;
    SDL_GetWindowPosition(window, &anchor.x, &anchor.y);
    SDL_GetWindowSize(window, &anchor.w, &anchor.h);
    return anchor;
}

}  // namespace

ZQWrappedText zqBoxTextWithinScreen(SDL_Window* window, const std::string& text) {
    if (!window) return {text, false};
    const int index = std::max(SDL_GetWindowDisplayIndex(window), 0);
    SDL_Rect screen;
    if (SDL_GetDisplayUsableBounds(index, &screen) != 0 && SDL_GetDisplayBounds(index, &screen) != 0)
        return {text, false};
    const BoxFont font(window);
    return zqBoxTextInRoom(text, zqBoxRoomOnScreen({screen.x, screen.y, screen.w, screen.h}, boxAnchor(window)),
                           {font.lineHeight(), [&font](std::string_view character) { return font.width(character); }});
}
