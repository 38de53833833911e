#include "platform/ZQQuestion.h"

#include <SDL.h>

#include <utility>

namespace {

constexpr int kYes = 1;
constexpr int kNo = 0;

ZQQuestionAnswerer& answerer() {
    static ZQQuestionAnswerer installed;
    return installed;
}

}  // namespace

void zqSetQuestionAnswerer(ZQQuestionAnswerer installed) { answerer() = std::move(installed); }

std::optional<bool> zqAskYesNo(const std::string& title, const std::string& question) {
    if (answerer()) return answerer()(question);
    // Only over the game window: without one there is no player to ask (and a box with no
    // window would wait for an answer nobody gives).
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
    if (!window) return std::nullopt;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
        {0, kYes, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_WARNING;
    box.window = window;
    box.title = title.c_str();
    box.message = question.c_str();
    box.numbuttons = SDL_arraysize(buttons);
    box.buttons = buttons;
    int pressed = kNo;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return std::nullopt;
    return pressed == kYes;
}
