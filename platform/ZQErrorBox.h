#pragma once

#include <functional>
#include <string>

#include "platform/ZQMessageBox.h"

// The desktop's message box for an error that ends the player, so that a player without a
// terminal learns why: shown over the game window (shown first if it is still hidden) and
// waited for, as long as the player is not asked to end (see ZQMessageBox.h). Without a
// window (a headless run) nothing is shown. How the box ended: kAnswered when it was closed
// by its button (or given to the hook), kPlayerEnding when the player's end closed it or came
// first, kNotShown when it could not be shown.
ZQBoxEnd zqShowErrorBox(SDL_Window* window, const std::string& title, const std::string& text);

// Tests install a hook that receives what would be shown, instead of a box that waits for a
// click; an empty function restores the box.
using ZQErrorBoxHook = std::function<void(const std::string& title, const std::string& text)>;
void zqSetErrorBoxHook(ZQErrorBoxHook hook);
