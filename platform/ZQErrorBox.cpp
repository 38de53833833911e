#include "platform/ZQErrorBox.h"

#include <SDL.h>

namespace {

ZQErrorBoxHook& hook() {
    static ZQErrorBoxHook installed;
    return installed;
}

}  // namespace

ZQBoxEnd zqShowErrorBox(SDL_Window* window, const std::string& title, const std::string& text) {
    // Over the game window, even one not yet placed (which is still hidden). Without one the
    // box ends unshown, as any box does (ZQMessageBox.h).
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN)) SDL_ShowWindow(window);
    if (window && hook()) {
        hook()(title, text);
        return ZQBoxEnd::kAnswered;
    }
    return zqShowMessageBox(window, SDL_MESSAGEBOX_ERROR, title, text, {zqOkButton()}).end;
}

void zqSetErrorBoxHook(ZQErrorBoxHook hook_) { hook() = std::move(hook_); }
