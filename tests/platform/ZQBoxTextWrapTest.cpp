// A message box's text broken into lines that fit a width: at spaces, inside a word (a path)
// longer than a line, keeping the text's own line breaks, and never inside a UTF-8 character.
// Widths here are counted in characters, capitals counting twice where a case says so (a
// font whose letters differ in width).
#include "platform/ZQBoxTextWrap.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

namespace {

// Counted on its own, not with the code under test: each byte that starts a character.
int charactersWide(const std::string& line, int capitalWidth) {
    int width = 0;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;
        width += std::isupper(byte) ? capitalWidth : 1;
    }
    return width;
}

}  // namespace

TEST(ZQBoxTextWrapTest, LinesFitTheWidthAndBreakAtSpacesOrInsideALongWord) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::string lines;
        int capitalWidth = 1;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wrapped = zqWrapBoxText(c.text, c.width, [&c](const std::string& line) {
            return charactersWide(line, c.capitalWidth);
        });
        EXPECT_EQ(wrapped, c.lines);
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
