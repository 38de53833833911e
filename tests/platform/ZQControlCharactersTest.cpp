// The log's control-character pass: C0, DEL and C1 controls written as escapes, in both ways
// a text may hold its characters, everything else as it was, the text between two controls
// included. The pass looks at eight bytes at a time: the rows put controls at the start, in
// the middle and among the last bytes of their texts.
#include <gtest/gtest.h>

#include <string>

#include "common/ZQControlCharacters.h"

namespace {

TEST(ZQControlCharactersTest, ControlsAreShownAsEscapesAndTheRestKeptAsItWas) {
    struct Case {
        const char* name;
        std::string text;
        ZQTextBytes bytes;
        bool keepLineBreaks;
        std::string shown;
    };
    const auto utf8 = ZQTextBytes::kUtf8;
    const auto oneByte = ZQTextBytes::kOneBytePerCharacter;
    const Case cases[] = {
        {"nothing to show", "JS Log: caf\xC3\xA9 12 ~ ", utf8, false, "JS Log: caf\xC3\xA9 12 ~ "},
        {"C0 and DEL", "one\x01two\x1f" "three\x7f" "four", utf8, false, "one\\u0001two\\u001fthree\\u007ffour"},
        {"a control in the last bytes", "JS Log: done\r", oneByte, true, "JS Log: done\\r"},
        {"controls side by side, text between", "\x1b[1m\x1b\x1b[0m", utf8, false, "\\u001b[1m\\u001b\\u001b[0m"},
        // C1 from its first character to its last; the next one is printable.
        {"C1 in UTF-8", "\xC2\x80" "a\xC2\x9F" "b\xC2\xA0", utf8, false, "\\u0080a\\u009fb\xC2\xA0"},
        {"C1 one byte a character", "\x80" "a\x9F" "b\xA0", oneByte, false, "\\u0080a\\u009fb\xA0"},
        // In UTF-8 a lone byte of C1's range belongs to another character, or to none.
        {"C1's bytes alone in UTF-8", "\xE2\x80\x9F \xC2", utf8, false, "\xE2\x80\x9F \xC2"},
        {"line breaks and tabs", "a\nb\tc\rd", oneByte, false, "a\\nb\\tc\\rd"},
        {"line breaks and tabs kept", "a\nb\tc\rd", oneByte, true, "a\nb\tc\\rd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zqShowControlCharacters(c.text, c.bytes, c.keepLineBreaks), c.shown) << c.name;
    }
}

}  // namespace
