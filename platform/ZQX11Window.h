#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>

#if defined(SDL_VIDEO_DRIVER_X11)
// The X server connection and X window behind an SDL window, for what SDL does not offer.
struct ZQX11Window {
    Display* display = nullptr;
    Window window = 0;
};

// Nothing when there is no window or it is not on X11.
inline std::optional<ZQX11Window> zqX11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return ZQX11Window{info.info.x11.display, info.info.x11.window};
}
#endif
