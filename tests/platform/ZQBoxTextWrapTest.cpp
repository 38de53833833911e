// A message box's text broken into lines that fit a width: at spaces, inside a word (a path)
// longer than a line, keeping the text's own line breaks, and never inside a UTF-8 character;
// and cut to the lines that keep the box within a screen's height, with a mark. Widths here
// are counted in characters, capitals counting twice where a case says so (a font whose
// letters differ in width).
#include "platform/ZQBoxLayout.h"
#include "platform/ZQBoxTextWrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Counted on its own, not with the code under test: each byte that starts a character.
int charactersWide(std::string_view text, int capitalWidth) {
    int width = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;
        width += std::isupper(byte) ? capitalWidth : 1;
    }
    return width;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

TEST(ZQBoxTextWrapTest, LinesFitTheWidthAndBreakAtSpacesOrInsideALongWord) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::string lines;
        int capitalWidth = 1;
        size_t maxLines = SIZE_MAX;
        bool cut = false;
    };
    const Case cases[] = {
        {"a short text stays as it is", "Not enough coins", 40, "Not enough coins"},
        {"a text as wide as the width stays", "exactly twenty chars", 20, "exactly twenty chars"},
        {"a line that fits keeps its indent and spaces", "  two  spaces", 40, "  two  spaces"},
        {"a long text breaks at spaces", "The game's data cannot be loaded: data/Keys.pack is missing.", 20,
         "The game's data\ncannot be loaded:\ndata/Keys.pack is\nmissing."},
        {"a path longer than a line breaks inside, the words after it follow",
         "cannot read /home/player/games/quinzelo/data.pkg now", 12,
         "cannot read\n/home/player\n/games/quinz\nelo/data.pkg\nnow"},
        {"the text's own breaks and empty lines stay", "First line\nA second line, longer\n\nEnd", 12,
         "First line\nA second\nline, longer\n\nEnd"},
        {"accented letters count once, not by their bytes", "café crème brûlée", 10, "café crème\nbrûlée"},
        {"a word of three-byte characters is cut between characters", "日本語のファイル名です", 4,
         "日本語の\nファイル\n名です"},
        {"the width is measured, not the characters counted", "AAA bb cc", 8, "AAA\nbb cc", 2},
        {"a line holds one character when no more fit", "ab cd", 1, "a\nb\nc\nd"},
        {"past the lines asked for, the text is cut", "ab cd ef", 2, "ab\ncd", 1, 2, true},
        {"as many lines as asked for are not cut", "ab cd", 2, "ab\ncd", 1, 2, false},
        {"a word cut into pieces is cut off with them", "abcdefgh", 3, "abc", 1, 1, true},
        {"the text's own empty last line is one more", "ab\n", 2, "ab", 1, 1, true},
        {"one line is given when none are asked for", "ab\ncd", 2, "ab", 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZQWrappedText wrapped = zqWrapBoxText(c.text, c.width, c.maxLines, [&c](std::string_view character) {
            return charactersWide(character, c.capitalWidth);
        });
        EXPECT_EQ(wrapped.lines, c.lines);
        EXPECT_EQ(wrapped.cut, c.cut);
    }
}

TEST(ZQBoxTextWrapTest, UTF8CharactersAreReadWholeAndStrayBytesAloneAsReplacements) {
    struct Case {
        const char* name;
        std::string text;
        size_t length;
        char32_t codePoint;
    };
    const Case cases[] = {
        {"ASCII", "A", 1, U'A'},
        {"two bytes", "\xc3\xa9", 2, 0xE9},
        {"three bytes", "\xe6\x97\xa5", 3, 0x65E5},
        {"four bytes", "\xf0\x9f\x98\x80", 4, 0x1F600},
        {"a continuation byte alone", "\x80", 1, 0xFFFD},
        {"a character cut short by the text's end", "\xe6\x97", 1, 0xFFFD},
        {"a character cut short by another", "\xc3" "A", 1, 0xFFFD},
        {"an over-long form", "\xc0\xaf", 1, 0xFFFD},
        {"a surrogate", "\xed\xa0\x80", 1, 0xFFFD},
        {"past Unicode", "\xf4\x90\x80\x80", 1, 0xFFFD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZQUtf8Char read = zqUtf8CharAt(c.text, 0);
        EXPECT_EQ(read.length, c.length);
        EXPECT_EQ(read.codePoint, c.codePoint);
    }
}

namespace {

// SDL's box on X11, as it lays itself out: n lines of text in a font h pixels high make a box
// (n + 2)(h + 2) + 4h pixels high (each line and the space above and below the text, and the
// buttons with the space around them), never less than 100; as wide as its widest line and
// h + 2 pixels on each side.
constexpr int64_t sdlBoxHeight(size_t lines, int fontHeight) {
    const int64_t height = static_cast<int64_t>(lines + 2) * (fontHeight + 2) + 4 * fontHeight;
    return height < 100 ? 100 : height;
}
// So measured on the real box: 5,000 lines in its 13-pixel font stood 9,546 pixels high, what
// X's 16 bits keep of 75,082.
static_assert(sdlBoxHeight(5000, 13) % 65536 == 9546, "the box's layout is SDL's");

constexpr int kFontHeight = 13;
constexpr int kCharWidth = 7;
constexpr int kScreenWidth = 1280;

ZQBoxFont fixedFont(size_t* measured = nullptr) {
    return {kFontHeight, [measured](std::string_view character) {
                if (measured) ++*measured;
                return kCharWidth * charactersWide(character, 1);
            }};
}

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += (i > 1 ? "\nline " : "line ") + std::to_string(i);
    return text;
}

// One line of words, `size` characters long.
std::string wordsOfLength(size_t size) {
    std::string text;
    for (int word = 0; text.size() < size; ++word) text += (word > 0 ? " w" : "w") + std::to_string(word);
    text.resize(size);
    return text;
}

// The lines before a box's mark, read back from the text: each the text's next piece, after
// at most one space or line break (where a line was broken, or the text's own break), and
// never cut inside a character. Empty when they are not.
std::string beginningShown(const std::string& text, const std::vector<std::string>& lines, size_t count) {
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
        const std::string& line = lines[i];
        if (text.compare(at, line.size(), line) != 0) return "";
        at += line.size();
        if (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) return "";
    }
    return text.substr(0, at);
}

std::string withoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

}  // namespace

// However many lines a text makes, its box stands within the room it has on the screen: it
// shows the text's first lines, as many as fit, and then the mark that more was left out,
// whole, on lines of its own. A text that fits is shown whole. A room too narrow for the mark
// (a window near the screen's edge leaves SDL's narrowest box, 200 pixels) has it wrap over
// several lines, fewer of the text then shown; one too small for a line and the mark shows
// those anyway.
TEST(ZQBoxTextWrapTest, ABoxTallerThanTheScreenShowsTheFirstLinesThatFitAndAMark) {
    struct Case {
        const char* name;
        std::string text;
        ZQBoxRoom room;
        bool whole;
        // The lines the mark takes, counted by hand: a line of the box takes the room's width
        // less two lines' height on each side, here (width - 52) / 7 characters.
        size_t markLines = 1;
    };
    const std::string fortyLines = numberedLines(40);
    const std::string manyLines = numberedLines(5000);
    const std::string longLine = wordsOfLength(100000);
    std::string longWords;
    while (longWords.size() < 3000) longWords += "日本語のファイル名です ";
    const Case cases[] = {
        {"40 lines on a screen 800 high", fortyLines, {kScreenWidth, 800}, true},
        {"40 lines on a screen 600 high", fortyLines, {kScreenWidth, 600}, false},
        {"5,000 lines on a screen 800 high", manyLines, {kScreenWidth, 800}, false},
        {"5,000 lines on a screen 600 high", manyLines, {kScreenWidth, 600}, false},
        {"100,000 characters on a screen 800 high", longLine, {kScreenWidth, 800}, false},
        {"100,000 characters on a screen 600 high", longLine, {kScreenWidth, 600}, false},
        // 34 characters a line: the mark's 34 fit.
        {"5,000 lines in a room 290 wide", manyLines, {290, 300}, false},
        // 33 characters: "... (the whole text is in the" and "log)".
        {"5,000 lines in a room 289 wide", manyLines, {289, 300}, false, 2},
        // 21 characters: "... (the whole text" and "is in the log)".
        {"5,000 lines in the narrowest box", manyLines, {200, 300}, false, 2},
        {"100,000 characters in the narrowest box", longLine, {200, 300}, false, 2},
        {"words of three-byte characters in the narrowest box", longWords, {200, 300}, false, 2},
        // 9 characters: "... (the", "whole", "text is", "in the", "log)"; the words of 11
        // characters are cut between two of them.
        {"5,000 lines in a room 120 wide", manyLines, {120, 400}, false, 5},
        {"words of three-byte characters in a room 120 wide", longWords, {120, 400}, false, 5},
        // One character a line: the mark's 27 that are not spaces.
        {"5,000 lines in a room of one character a line", manyLines, {60, 600}, false, 27},
        {"words of three-byte characters in a room of one character a line", longWords, {60, 600}, false, 27},
        // Four lines of room, the mark five: one line of the text and the mark, past the room.
        {"5,000 lines in a room too small for a line and the mark", manyLines, {120, 150}, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZQWrappedText shown = zqBoxTextInRoom(c.text, c.room, fixedFont());
        const std::vector<std::string> lines = linesOf(shown.lines);
        for (const std::string& line : lines)
            EXPECT_LE(charactersWide(line, 1) * kCharWidth + 2 * (kFontHeight + 2), c.room.width) << line;
        EXPECT_EQ(shown.cut, !c.whole);
        if (c.whole) {
            EXPECT_EQ(shown.lines, c.text);
            EXPECT_LE(sdlBoxHeight(lines.size(), kFontHeight), c.room.height) << lines.size() << " lines";
            continue;
        }
        ASSERT_GE(lines.size(), c.markLines + 1);
        // The mark: the last lines, whole, and nothing else on them.
        const size_t textLines = lines.size() - c.markLines;
        std::string mark;
        for (size_t i = textLines; i < lines.size(); ++i) mark += lines[i];
        EXPECT_EQ(withoutSpaces(mark), withoutSpaces(kZQBoxTextLeftOut));
        if (c.markLines == 1) {
            EXPECT_EQ(lines.back(), kZQBoxTextLeftOut);
        }
        if (sdlBoxHeight(c.markLines + 1, kFontHeight) > c.room.height) {
            EXPECT_EQ(textLines, 1u) << "a room too small still shows a line of the text, and only one";
        } else {
            EXPECT_LE(sdlBoxHeight(lines.size(), kFontHeight), c.room.height) << lines.size() << " lines";
            EXPECT_GT(sdlBoxHeight(lines.size() + 1, kFontHeight), c.room.height) << "a line more would have fitted";
        }
        // The lines before the mark are the text's beginning, in pieces between its characters.
        const std::string beginning = beginningShown(c.text, lines, textLines);
        EXPECT_FALSE(beginning.empty()) << shown.lines.substr(0, 200);
        EXPECT_LT(beginning.size(), c.text.size());
    }
}

// A text of millions of characters costs no more than the box shows: only the lines shown,
// and one more, are measured, whether the text is one word, one line of words or many lines.
TEST(ZQBoxTextWrapTest, AHugeTextIsMeasuredOnlyAsFarAsTheBoxShowsIt) {
    constexpr size_t kSize = 4'000'000;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"one word", std::string(kSize, 'x')},
        {"one line of words", wordsOfLength(kSize)},
        {"many short lines", numberedLines(500000)},
        {"spaces between two words", "a" + std::string(kSize, ' ') + "b"},
    };
    // What a box on a screen 800 high shows: about 60 lines of 180 characters.
    constexpr size_t kBoxCharacters = (800 / kFontHeight) * (kScreenWidth / kCharWidth);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t measured = 0;
        const ZQWrappedText shown = zqBoxTextInRoom(c.text, {kScreenWidth, 800}, fixedFont(&measured));
        EXPECT_EQ(shown.lines.substr(0, 1), c.text.substr(0, 1));
        EXPECT_LE(measured, 2 * kBoxCharacters);
    }
}
