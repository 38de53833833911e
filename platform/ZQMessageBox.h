#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// A modal message box over the game window, waited for as SDL waits for it, except that the
// player can still end meanwhile: a termination request (ZQTermination.h) or a close of the
// game window closes the box at once, and the box's answer is then nothing. A close of the
// window is left for the main loop to read once the box has gone. The box's process never
// outlives the player (ZQBoxProcess.h). No box is shown once termination was requested, nor
// without a window to show it over (nobody would see it, and nobody would answer it). Its
// text is broken into lines, and cut to those, that keep the box and its buttons within the
// screen (ZQBoxTextOnScreen.h); the whole text of a box cut so goes to the log.
//
// The one button of a message: OK (id 0), which Enter and Escape press too.
inline SDL_MessageBoxButtonData zqOkButton() {
    return {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
}

// How a box ended: answered, not shown at all (no window, no display, a window system that
// refused it), or closed, or never opened, because the player is ending (a termination
// request, the game window's close). The last two are different news for a log.
enum class ZQBoxEnd { kAnswered, kNotShown, kPlayerEnding };

struct ZQBoxAnswer {
    ZQBoxEnd end = ZQBoxEnd::kNotShown;
    // The id of the button pressed, when answered.
    int button = -1;
};

// Main thread only.
ZQBoxAnswer zqShowMessageBox(SDL_Window* window, Uint32 flags, const std::string& title, const std::string& text,
                             const std::vector<SDL_MessageBoxButtonData>& buttons);
