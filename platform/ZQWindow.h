#pragma once

#include <string>

struct SDL_Window;

// Stand-ins for the window services of the platform the games were made on, over SDL2:
// the monitor a window is on, the window's style and placement, and its title.

// Rectangle of the monitor nearest to the window, in desktop pixels.
struct ZQMonitorRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

ZQMonitorRect zqMonitorRectForWindow(SDL_Window* window);

// Popup style: no border or title bar (full screen). Otherwise an ordinary framed window.
void zqSetWindowStyle(SDL_Window* window, bool popup);

// Moves and sizes the window (desktop pixels) and shows it.
void zqPlaceWindow(SDL_Window* window, int x, int y, int width, int height);

// Title text in UTF-8.
void zqSetWindowTitle(SDL_Window* window, const std::string& title);

// Returns once the window system has carried out everything asked of it so far (a frame
// put on the screen included) and has handed over every event it made before: a round trip
// on X11, nothing elsewhere.
void zqWaitForWindowSystem(SDL_Window* window);
