#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// How wide one character shows (pixels, or whatever unit the width it must fit in is given
// in), given its bytes (one UTF-8 character, or a stray byte alone).
using ZQCharWidth = std::function<int(std::string_view character)>;

// The lines a box shows of its text, and whether the text went on past them.
struct ZQWrappedText {
    std::string lines;
    bool cut = false;
};

// A message box breaks its text only where the text says so ('\n'), so a long line runs off
// the screen, and with it the end of the text, which usually holds the cause; and it grows
// with its lines until its buttons stand below the screen. This gives the text's first
// `maxLines` lines (at least one) when broken into lines no wider than `width`:
//  - a line that fits is left as it is;
//  - a longer one is broken at spaces (the spaces at a break go);
//  - a word wider than a whole line (a long path) is broken between two of its characters,
//    never inside the bytes of one UTF-8 character; a line holds at least one character;
//  - the text's own line breaks stay.
// A character counts at least one unit wide, so that a line holds at most `width`
// characters: only the lines given and one more (to tell whether the text goes on) are
// measured, however long the text.
ZQWrappedText zqWrapBoxText(const std::string& text, int width, size_t maxLines, const ZQCharWidth& widthOf);

// One character of UTF-8 text: its bytes and code point. A byte that starts no valid
// character is a character of its own, U+FFFD.
struct ZQUtf8Char {
    size_t length = 1;
    char32_t codePoint = 0;
};
// The character that starts at `at` (< text.size()).
ZQUtf8Char zqUtf8CharAt(std::string_view text, size_t at);
