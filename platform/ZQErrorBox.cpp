#include "platform/ZQErrorBox.h"

#include <SDL.h>

#include "platform/ZQMessageBox.h"

namespace {

ZQErrorBoxHook& hook() {
    static ZQErrorBoxHook installed;
    return installed;
}

}  // namespace

void zqShowErrorBox(SDL_Window* window, const std::string& title, const std::string& text) {
    if (!window) return;
    // Over the game window, even one not yet placed (which is still hidden).
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) SDL_ShowWindow(window);
    if (hook()) {
        hook()(title, text);
        return;
    }
    zqShowMessageBox(window, SDL_MESSAGEBOX_ERROR, title, text, {zqOkButton()});
}

void zqSetErrorBoxHook(ZQErrorBoxHook hook_) { hook() = std::move(hook_); }
