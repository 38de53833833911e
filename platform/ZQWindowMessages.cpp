/*
 * Posts close and window-mode requests into SDL's event queue and recognises the latter when the
 * loop hands an event back; both sides share one event number.
 */
#include "platform/ZQWindowMessages.h"

#include <SDL.h>

namespace {

// Registered once, on first use (SDL hands out user event numbers).
Uint32 windowModeEventType() {
    static Uint32 type = SDL_RegisterEvents(1);
    return type;
}

}  // namespace

void zqPostCloseMessage() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void zqPostWindowModeMessage(int mode) {
    Uint32 type = windowModeEventType();
    if (type == static_cast<Uint32>(-1)) return;
    SDL_Event event{};
    event.type = type;
    // Only the low byte travels: 257 arrives as 1, and -1 as 255.
    event.user.code = mode & 0xFF;
    SDL_PushEvent(&event);
}

bool zqIsWindowModeMessage(const SDL_Event& event, int* mode) {
    Uint32 type = windowModeEventType();
    if (type == static_cast<Uint32>(-1) || event.type != type) return false;
    if (mode) *mode = event.user.code;
    return true;
}
