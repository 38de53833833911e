#pragma once

#include <string>

// Ends-of-the-road for a game that cannot be loaded: the reason goes to the log and, when
// the player has a window open, into a desktop message box ("The game cannot start"), so
// that a player without a terminal learns why. The box waits for its button; tests replace
// it through zqSetErrorBoxHook (platform/ZQErrorBox.h).
void zqReportLoadingError(const std::string& text);

// The box alone, for a reason already logged. A box that the player's end closed (a
// termination signal, the window's close), or that it came before, is logged as such: the
// player ends without having read it.
void zqOpenLoadingErrorBox(const std::string& text);

// The title of that box.
extern const char* const kZQLoadingErrorTitle;
