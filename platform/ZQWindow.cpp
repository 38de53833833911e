/*
 * Wraps SDL2 calls that find a monitor's rectangle, frame, place and title a window, and wait for
 * the X server to catch up. The calls that act on a window do nothing when it is null.
 */
#include "platform/ZQWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

ZQMonitorRect zqMonitorRectForWindow(SDL_Window* window) {
    ZQMonitorRect rect;
    // A null window or a negative index falls back to display 0; if its bounds cannot be read
    // either, the rectangle stays all zero.
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
        rect.left = bounds.x;
        rect.top = bounds.y;
        rect.right = bounds.x + bounds.w;
        rect.bottom = bounds.y + bounds.h;
    }
    return rect;
}

void zqSetWindowStyle(SDL_Window* window, bool popup) {
    if (window) SDL_SetWindowBordered(window, popup ? SDL_FALSE : SDL_TRUE);
}

void zqPlaceWindow(SDL_Window* window, int x, int y, int width, int height) {
    if (!window) return;
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, x, y);
    SDL_ShowWindow(window);
}

void zqSetWindowTitle(SDL_Window* window, const std::string& title) {
    if (window) SDL_SetWindowTitle(window, title.c_str());
}

void zqWaitForWindowSystem(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return;
#if defined(SDL_VIDEO_DRIVER_X11)
    // False keeps the queued events; True would discard them.
    if (info.subsystem == SDL_SYSWM_X11) XSync(info.info.x11.display, False);
#endif
}
