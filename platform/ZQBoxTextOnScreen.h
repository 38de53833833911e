#pragma once

#include <string>

struct SDL_Window;

// The text of a message box over the window, broken into lines (ZQBoxTextWrap.h) so that the
// box stays within the screen the window is on, whatever that screen's width: the box is as
// wide as its widest line, and what runs off the screen cannot be read. Measured in the font
// the box draws with where it can be reached (the X server's, on X11), else by a width per
// character that no usual font exceeds. The text as it is when there is no screen to measure.
std::string zqBoxTextWithinScreen(SDL_Window* window, const std::string& text);
