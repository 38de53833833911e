#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

// A modal message box over the game window, waited for as SDL waits for it, except that the
// player can still end meanwhile: a termination request (ZQTermination.h) or a close of the
// game window closes the box at once, and the box's answer is then nothing. A close of the
// window is left for the main loop to read once the box has gone. The box's process never
// outlives the player (ZQBoxProcess.h). No box is shown once termination was requested.
//
// The one button of a message: OK (id 0), which Enter and Escape press too.
inline SDL_MessageBoxButtonData zqOkButton() {
    return {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
}

// The id of the button pressed; nothing when no box could be shown or it was closed so.
// Main thread only.
std::optional<int> zqShowMessageBox(SDL_Window* window, Uint32 flags, const std::string& title,
                                    const std::string& text, const std::vector<SDL_MessageBoxButtonData>& buttons);
