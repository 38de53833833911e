#pragma once

#include <string>

#include "platform/ZQBoxTextWrap.h"

struct SDL_Window;

// The text of a message box over the window as the box can show it within the screen the
// window is on (ZQBoxLayout.h), wherever the box comes over the window: broken into lines
// that keep the box within the screen's width, and cut to the lines that keep it, and so its
// buttons, within the screen's height. Measured in the font the box draws with where it can
// be reached (the X server's, on X11), else by sizes no usual font exceeds. The text as it is
// when there is no screen to measure.
ZQWrappedText zqBoxTextWithinScreen(SDL_Window* window, const std::string& text);
