#pragma once

#include <string>

#include "platform/ZQBoxTextWrap.h"

// A message box's text cut to the room the box has on the screen, as SDL's box on X11 lays
// itself out: the box is as wide as its widest line with a line's height of space on each
// side, and stands as tall as its lines, a line's height above and below them, and its row
// of buttons (twice a line's height, with as much around it); never less than 100 pixels.
// With no bound, a box of thousands of lines stands far past the screen, its buttons with it,
// while the game under it waits for an answer nobody can give.

// What a box's text is measured with: the height of a line (pixels: the tallest a line of the
// box may take) and the width of each character.
struct ZQBoxFont {
    int lineHeight = 0;
    ZQCharWidth charWidth;
};

// The size the box itself may take on the screen (pixels).
struct ZQBoxRoom {
    int width = 0;
    int height = 0;
};

// The last line of a box whose text goes on past what it shows.
extern const char* const kZQBoxTextLeftOut;

// The text as a box within the room shows it: broken into lines that keep the box within the
// room's width, and cut to the lines that keep it within the room's height, the last of them
// then the mark above (`cut` says so). One line of the text at least, and the mark, whatever
// the room. Only the lines shown and one more are measured.
ZQWrappedText zqBoxTextInRoom(const std::string& text, ZQBoxRoom room, const ZQBoxFont& font);
