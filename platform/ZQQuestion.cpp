#include "platform/ZQQuestion.h"

#include <SDL.h>

#include <utility>

#include "platform/ZQMessageBox.h"
#include "platform/ZQTermination.h"

namespace {

constexpr int kYes = 1;
constexpr int kNo = 0;

ZQQuestionAnswerer& answerer() {
    static ZQQuestionAnswerer installed;
    return installed;
}

// Only over the game window: without one there is no player to ask (and a box with no
// window would wait for an answer nobody gives).
SDL_Window* gameWindow() { return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr; }

// How a box ends that has no game window to open over: the player's end took the window,
// or there never was one.
ZQBoxEnd endWithoutWindow() { return zqTerminationRequested() ? ZQBoxEnd::kPlayerEnding : ZQBoxEnd::kNotShown; }

}  // namespace

void zqSetQuestionAnswerer(ZQQuestionAnswerer installed) { answerer() = std::move(installed); }

ZQQuestionAnswer zqAskYesNo(const std::string& title, const std::string& question) {
    if (answerer()) {
        const std::optional<bool> answer = answerer()(question);
        if (!answer) return {};
        return {ZQBoxEnd::kAnswered, *answer};
    }
    SDL_Window* window = gameWindow();
    if (!window) return {endWithoutWindow(), false};
    const std::vector<SDL_MessageBoxButtonData> buttons = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
        {0, kYes, "Yes"},
    };
    const ZQBoxAnswer answer = zqShowMessageBox(window, SDL_MESSAGEBOX_WARNING, title, question, buttons);
    return {answer.end, answer.end == ZQBoxEnd::kAnswered && answer.button == kYes};
}

ZQBoxEnd zqTellPlayer(const std::string& title, const std::string& message) {
    if (answerer()) {
        answerer()(message);
        return ZQBoxEnd::kAnswered;
    }
    SDL_Window* window = gameWindow();
    if (!window) return endWithoutWindow();
    return zqShowMessageBox(window, SDL_MESSAGEBOX_INFORMATION, title, message, {zqOkButton()}).end;
}
