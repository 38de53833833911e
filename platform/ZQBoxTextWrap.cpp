#include "platform/ZQBoxTextWrap.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The longest run of whole characters of `word` from `from` that fits in the width; one
// character at least, so that every line takes something.
size_t fittingPiece(const std::string& word, size_t from, int width, const ZQTextWidth& widthOf) {
    size_t end = from + zqUtf8CharAt(word, from).length;
    while (end < word.size()) {
        const size_t next = end + zqUtf8CharAt(word, end).length;
        if (widthOf(word.substr(from, next - from)) > width) break;
        end = next;
    }
    return end - from;
}

// One line of the text (it holds no '\n'), broken into lines that fit.
std::vector<std::string> wrapLine(const std::string& line, int width, const ZQTextWidth& widthOf) {
    if (widthOf(line) <= width) return {line};
    std::vector<std::string> lines;
    // The line being filled; it is empty only before its first word.
    std::string current;
    size_t at = 0;
    while (at < line.size()) {
        const size_t wordStart = line.find_first_not_of(' ', at);
        if (wordStart == std::string::npos) break;
        const size_t wordEnd = std::min(line.find(' ', wordStart), line.size());
        const std::string gap = line.substr(at, wordStart - at);
        const std::string word = line.substr(wordStart, wordEnd - wordStart);
        at = wordEnd;
        // The text's own indent stays on its first line; a line made here starts at its word.
        const std::string joined = current.empty() ? (lines.empty() ? gap + word : word) : current + gap + word;
        if (widthOf(joined) <= width) {
            current = joined;
            continue;
        }
        if (!current.empty()) lines.push_back(std::move(current));
        current.clear();
        // A word wider than a line is cut into pieces that fit; its last piece starts the
        // next line, which the following words may join.
        size_t from = 0;
        for (;;) {
            const size_t piece = fittingPiece(word, from, width, widthOf);
            if (from + piece == word.size()) {
                current = word.substr(from);
                break;
            }
            lines.push_back(word.substr(from, piece));
            from += piece;
        }
    }
    if (!current.empty() || lines.empty()) lines.push_back(std::move(current));
    return lines;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

ZQUtf8Char zqUtf8CharAt(const std::string& text, size_t at) {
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

std::string zqWrapBoxText(const std::string& text, int width, const ZQTextWidth& widthOf) {
    std::string wrapped;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::vector<std::string> lines = wrapLine(text.substr(start, end - start), width, widthOf);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) wrapped += '\n';
            wrapped += lines[i];
        }
        if (end == text.size()) return wrapped;
        wrapped += '\n';
        start = end + 1;
    }
}
