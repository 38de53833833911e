#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ZQMessageBox.h"

// The answer to a yes/no question and how its box ended: `yes` holds only when the player
// answered (kAnswered).
struct ZQQuestionAnswer {
    ZQBoxEnd end = ZQBoxEnd::kNotShown;
    bool yes = false;
};

// A yes/no question to the player: a modal message box over the game window with the
// buttons Yes and No, where No is the default (Enter) and Escape's answer. Unanswered when
// no box can be shown (no game window, no display: kNotShown) or the player is ending
// meanwhile (see ZQMessageBox.h: kPlayerEnding): the caller then takes the safe answer.
// While an answerer is installed (tests), it answers instead and no box appears; its
// nothing stands for a box that could not be shown. Main thread only.
ZQQuestionAnswer zqAskYesNo(const std::string& title, const std::string& question);

// A message to the player: a modal message box over the game window with one button, OK
// (Enter and Escape close it too). Nothing when no box can be shown, or when the player is
// ending. While an answerer is installed (tests), it is given the message instead and its
// answer is not used. How the box ended: answered when the message reached the player (or
// the answerer), kPlayerEnding when the player's end closed it or came first (also with no
// window), kNotShown when it could not be shown. Main thread only.
ZQBoxEnd zqTellPlayer(const std::string& title, const std::string& message);

// One log line of how a box to the player ended, "<subject> <how><tail>": "could not be shown"
// (of a question: "asked") when no box could be, "closed as the player ends" when the player's
// end closed it or came first, and, when `answeredToo`, "was shown and closed by the player"
// (of a question: "was answered by the player") when it reached the player. A box whose answer
// the caller's own lines tell (a game's) leaves that last one out.
enum class ZQBoxKind { kMessage, kQuestion };
void zqLogBoxEnd(ZQBoxEnd end, ZQBoxKind kind, const std::string& subject, const std::string& tail, bool answeredToo);

// Answers the questions, and takes the messages, in place of the player.
using ZQQuestionAnswerer = std::function<std::optional<bool>(const std::string& question)>;
// An empty function removes the answerer.
void zqSetQuestionAnswerer(ZQQuestionAnswerer answerer);
