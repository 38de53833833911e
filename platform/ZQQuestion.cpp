/*
 * Puts questions and messages to the player, through an installed answerer function or through a
 * modal box over the current GL window. Both asking functions look for the answerer first and open
 * no box while it is set. The way the box ended goes back to the caller, and zqLogBoxEnd can turn
 * it into a log line.
 */
#include "platform/ZQQuestion.h"

#include <SDL.h>

#include <utility>

#include "common/ZQLog.h"
#include "platform/ZQMessageBox.h"

namespace {

// A box that ended without a press carries button -1, which matches neither id.
constexpr int kYes = 1;
constexpr int kNo = 0;

ZQQuestionAnswerer& answerer() {
    static ZQQuestionAnswerer installed;
    return installed;
}

// Only over the game window: without one there is no player to ask, and the box is not
// shown (ZQMessageBox.h).
SDL_Window* gameWindow() { return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr; }

}  // namespace

void zqSetQuestionAnswerer(ZQQuestionAnswerer installed) { answerer() = std::move(installed); }

ZQQuestionAnswer zqAskYesNo(const std::string& title, const std::string& question) {
    if (answerer()) {
        const std::optional<bool> answer = answerer()(question);
        if (!answer) return {};
        return {ZQBoxEnd::kAnswered, *answer};
    }
    const std::vector<SDL_MessageBoxButtonData> buttons = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
        {0, kYes, "Yes"},
    };
    const ZQBoxAnswer answer = zqShowMessageBox(gameWindow(), SDL_MESSAGEBOX_WARNING, title, question, buttons);
    // Pressing Yes gives {kAnswered, true}. Pressing No gives {kAnswered, false}, while a box that
    // was closed or not shown also reads as false, with `end` telling the cases apart.
    return {answer.end, answer.end == ZQBoxEnd::kAnswered && answer.button == kYes};
}

ZQBoxEnd zqTellPlayer(const std::string& title, const std::string& message) {
    if (answerer()) {
        answerer()(message);
        return ZQBoxEnd::kAnswered;
    }
    return zqShowMessageBox(gameWindow(), SDL_MESSAGEBOX_INFORMATION, title, message, {zqOkButton()}).end;
}

void zqLogBoxEnd(ZQBoxEnd end, ZQBoxKind kind, const std::string& subject, const std::string& tail, bool answeredToo) {
    const bool question = kind == ZQBoxKind::kQuestion;
    // Stays null for an answered box when `answeredToo` is false, and no line is logged then.
    const char* how = nullptr;
    switch (end) {
        case ZQBoxEnd::kAnswered:
            if (answeredToo) how = question ? "was answered by the player" : "was shown and closed by the player";
            break;
        case ZQBoxEnd::kNotShown: how = question ? "could not be asked" : "could not be shown"; break;
        case ZQBoxEnd::kPlayerEnding: how = "closed as the player ends"; break;
    }
    if (how) zqLog("%s %s%s", subject.c_str(), how, tail.c_str());
}
