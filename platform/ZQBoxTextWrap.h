#pragma once

#include <cstddef>
#include <functional>
#include <string>

// How wide a line of text shows (pixels, or whatever unit the width it must fit in is given in).
using ZQTextWidth = std::function<int(const std::string& line)>;

// A message box breaks its text only where the text says so ('\n'), so a long line runs off
// the screen, and with it the end of the text, which usually holds the cause. This gives the
// text broken into lines no wider than `width`:
//  - a line that fits is left as it is;
//  - a longer one is broken at spaces (the spaces at a break go);
//  - a word wider than a whole line (a long path) is broken between two of its characters,
//    never inside the bytes of one UTF-8 character; a line holds at least one character;
//  - the text's own line breaks stay.
std::string zqWrapBoxText(const std::string& text, int width, const ZQTextWidth& widthOf);

// One character of UTF-8 text: its bytes and code point. A byte that starts no valid
// character is a character of its own, U+FFFD.
struct ZQUtf8Char {
    size_t length = 1;
    char32_t codePoint = 0;
};
// The character that starts at `at` (< text.size()).
ZQUtf8Char zqUtf8CharAt(const std::string& text, size_t at);
