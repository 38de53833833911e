#include "platform/ZQBoxTextWrap.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The lines of the wrapped text, taken until there are as many as a box shows: one more
// tells that the text goes on, and ends the wrapping.
class ShownLines {
public:
    explicit ShownLines(size_t most) : m_most(std::max<size_t>(most, 1)) {}

    // False once the text is known to go on past the lines shown: no more are wanted.
    bool add(std::string_view line) {
        if (m_count == m_most) {
            m_wrapped.cut = true;
            return false;
        }
        if (m_count++ > 0) m_wrapped.lines += '\n';
        m_wrapped.lines.append(line);
        return true;
    }
    ZQWrappedText take() { return std::move(m_wrapped); }

private:
    size_t m_most;
    size_t m_count = 0;
    ZQWrappedText m_wrapped;
};

// One line of the text (it holds no '\n'), broken into lines that fit, each measured once,
// character by character. False once no more lines are wanted.
bool wrapLine(std::string_view line, int width, const ZQCharWidth& widthOf, ShownLines& shown) {
    // The line being filled starts at lineStart, and is lineWidth wide up to `at`; what it
    // holds, less the spaces after its last word, ends at contentEnd. The word being read
    // starts at wordStart and is wordWidth wide so far; the line's content before it ends at
    // contentBeforeWord.
    size_t lineStart = 0, contentEnd = 0, wordStart = 0, contentBeforeWord = 0;
    int lineWidth = 0, wordWidth = 0;
    bool inWord = false, broken = false;
    auto emit = [&](size_t from, size_t to) {
        broken = true;
        return shown.add(line.substr(from, to - from));
    };
    size_t at = 0;
    while (at < line.size()) {
        const size_t length = zqUtf8CharAt(line, at).length;
        const int charWidth = std::max(widthOf(line.substr(at, length)), 1);
        if (line[at] == ' ') {
            inWord = false;
            if (lineWidth + charWidth <= width) {
                lineWidth += charWidth;
                ++at;
                continue;
            }
            // The spaces at a break go, and so does an indent wider than the line.
            if (contentEnd > lineStart && !emit(lineStart, contentEnd)) return false;
            at = std::min(line.find_first_not_of(' ', at), line.size());
            lineStart = contentEnd = at;
            lineWidth = 0;
            continue;
        }
        if (!inWord) {
            inWord = true;
            wordStart = at;
            wordWidth = 0;
            contentBeforeWord = contentEnd;
        }
        while (lineWidth + charWidth > width && at > lineStart) {
            if (wordStart > lineStart) {
                // The word starts the next line, without the spaces before it. The text's own
                // indent stays on its first line only as long as that line's first word fits
                // beside it.
                if (contentBeforeWord > lineStart && !emit(lineStart, contentBeforeWord)) return false;
                lineStart = contentBeforeWord = wordStart;
                lineWidth = wordWidth;
            } else {
                // A word wider than a line is cut into pieces that fit; its last piece starts
                // the next line, which the following words may join.
                if (!emit(lineStart, at)) return false;
                lineStart = wordStart = contentBeforeWord = at;
                lineWidth = wordWidth = 0;
            }
        }
        lineWidth += charWidth;
        wordWidth += charWidth;
        at += length;
        contentEnd = at;
    }
    if (!broken && lineStart == 0) return shown.add(line);
    if (contentEnd > lineStart || !broken) return shown.add(line.substr(lineStart, contentEnd - lineStart));
    return true;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

ZQUtf8Char zqUtf8CharAt(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {1, lead};
    size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return {1, kReplacement};
    }
    if (at + length > text.size()) return {1, kReplacement};
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte)) return {1, kReplacement};
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // Over-long forms, surrogates and values past Unicode are no characters.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {1, kReplacement};
    return {length, codePoint};
}

ZQWrappedText zqWrapBoxText(const std::string& text, int width, size_t maxLines, const ZQCharWidth& widthOf) {
    ShownLines shown(maxLines);
    const std::string_view all(text);
    for (size_t start = 0;;) {
        const size_t end = std::min(all.find('\n', start), all.size());
        if (!wrapLine(all.substr(start, end - start), width, widthOf, shown) || end == all.size()) return shown.take();
        start = end + 1;
    }
}
