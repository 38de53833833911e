#include "platform/ZQBoxLayout.h"

#include <algorithm>
#include <cstdint>

const char* const kZQBoxTextLeftOut = "... (the whole text is in the log)";

namespace {

// The space SDL leaves on each side of the text is a line's height and two pixels: taken as
// two lines' height, which holds for any font the box may scale it with.
constexpr int kSideLines = 2;
// SDL's box is never shorter than this (pixels).
constexpr int kLowestBox = 100;

// The most lines of text a box of at most `height` pixels holds. A box of n lines stands
// (n + 2) lines of the font and two pixels each high, its buttons four of the font's lines.
size_t linesWithin(int height, int lineHeight) {
    if (height < kLowestBox) return 0;
    const int64_t lines = (static_cast<int64_t>(height) - 4 * lineHeight) / (lineHeight + 2) - 2;
    return lines > 0 ? static_cast<size_t>(lines) : 0;
}

}  // namespace

ZQWrappedText zqBoxTextInRoom(const std::string& text, ZQBoxRoom room, const ZQBoxFont& font) {
    const int lineHeight = std::max(font.lineHeight, 1);
    const int width = std::max(room.width - 2 * kSideLines * lineHeight, 1);
    // One line of the text and the mark at least.
    const size_t lines = std::max<size_t>(linesWithin(room.height, lineHeight), 2);
    ZQWrappedText shown = zqWrapBoxText(text, width, lines, font.charWidth);
    if (!shown.cut) return shown;
    const std::string mark = zqWrapBoxText(kZQBoxTextLeftOut, width, SIZE_MAX, font.charWidth).lines;
    const size_t markLines = static_cast<size_t>(std::count(mark.begin(), mark.end(), '\n')) + 1;
    const size_t kept = lines > markLines ? lines - markLines : 1;
    // The end of the last line kept: fewer than `lines` are kept, so a line break follows it.
    size_t end = 0;
    for (size_t line = 0; line < kept; ++line) end = shown.lines.find('\n', end) + 1;
    shown.lines.resize(end);
    shown.lines += mark;
    return shown;
}
