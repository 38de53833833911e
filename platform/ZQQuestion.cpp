#include "platform/ZQQuestion.h"

#include <SDL.h>

#include <utility>

namespace {

constexpr int kYes = 1;
constexpr int kNo = 0;
constexpr int kOk = 0;

ZQQuestionAnswerer& answerer() {
    static ZQQuestionAnswerer installed;
    return installed;
}

// Only over the game window: without one there is no player to ask (and a box with no
// window would wait for an answer nobody gives).
SDL_Window* gameWindow() { return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr; }

// The button pressed, or nothing when the box could not be shown.
template <size_t N>
std::optional<int> showBox(SDL_Window* window, Uint32 flags, const std::string& title, const std::string& text,
                           const SDL_MessageBoxButtonData (&buttons)[N]) {
    SDL_MessageBoxData box{};
    box.flags = flags;
    box.window = window;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(N);
    box.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return std::nullopt;
    return pressed;
}

}  // namespace

void zqSetQuestionAnswerer(ZQQuestionAnswerer installed) { answerer() = std::move(installed); }

std::optional<bool> zqAskYesNo(const std::string& title, const std::string& question) {
    if (answerer()) return answerer()(question);
    SDL_Window* window = gameWindow();
    if (!window) return std::nullopt;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
        {0, kYes, "Yes"},
    };
    const std::optional<int> pressed = showBox(window, SDL_MESSAGEBOX_WARNING, title, question, buttons);
    if (!pressed) return std::nullopt;
    return *pressed == kYes;
}

bool zqTellPlayer(const std::string& title, const std::string& message) {
    if (answerer()) {
        answerer()(message);
        return true;
    }
    SDL_Window* window = gameWindow();
    if (!window) return false;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kOk, "OK"},
    };
    return showBox(window, SDL_MESSAGEBOX_INFORMATION, title, message, buttons).has_value();
}
