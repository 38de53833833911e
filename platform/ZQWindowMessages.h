#pragma once

union SDL_Event;

// Messages posted to the game window, as SDL events that the main loop reads: the close
// message (the loop ends) and the window-mode request (1 full screen, 0 windowed).

void zqPostCloseMessage();
void zqPostWindowModeMessage(int mode);

// True for a window-mode request; *mode gets its value (the low byte of what was posted).
bool zqIsWindowModeMessage(const SDL_Event& event, int* mode);
