/*
 * Answers platform requests with what a desktop offers: message boxes, the browser, window
 * messages and log lines. Leaving the game and changing the window mode only post a message, so
 * control comes back to the caller first. A confirmation stores its target and handler, then reads
 * them back once the player has answered. Submitting and sharing a score both end in
 * leaderboardScore, which picks a figure from the score store by the general settings' score type.
 */
#include "services/ZQServices.h"

#include <cmath>
#include <cstdio>

#include "common/ZQLog.h"
#include "platform/ZQQuestion.h"
#include "platform/ZQWebAddress.h"
#include "platform/ZQWindowMessages.h"
#include "schema/ZQModelGeneralSettings.h"
#include "services/ZQScoreStore.h"

ZQServices* ZQServices::getInstance() {
    static ZQServices* const instance = new ZQServices();
    return instance;
}

const char* ZQServices::platformForStore(const std::string& storeName) {
    if (storeName == "Apple iOS App Store") return "iOS";
    if (storeName == "Google Play Store") return "Android";
    return nullptr;
}

void ZQServices::exitGame() {
    zqLog("Exit");
    // Flushed first, so the line is out before the main loop ends and the process with it.
    std::fputs("Doing exit...\n", stdout);
    std::fflush(stdout);
    // Only posts the message and returns, so code after a call to exitGame still runs.
    zqPostCloseMessage();
}

void ZQServices::requestWindowMode(int mode) { zqPostWindowModeMessage(mode); }

void ZQServices::onScreenEnter(const std::string& screenName) {
    zqLog("[ZQServices] Screen On Enter: %s", screenName.c_str());
}

void ZQServices::onScreenExit(const std::string& screenName) {
    zqLog("[ZQServices] Screen On Exit: %s", screenName.c_str());
}

void ZQServices::performHapticFeedback(int /*level*/) { zqLog("Perform haptic feedback"); }

void ZQServices::showConfirmation(const std::string& message, cocos2d::Ref* target, ConfirmHandler handler) {
    // The target is kept as a plain pointer without a retain and is called after the question
    // returns, so it must stay alive while the box is open.
    m_confirmTarget = target;
    m_confirmHandler = handler;
    const std::string& title = ZQModelGeneralSettings::getInstance()->applicationName();
    if (!m_confirmTarget || !m_confirmHandler) {
        // Nothing waits for an answer: the player is only told (the not-enough-currency text).
        zqLogBoxEnd(zqTellPlayer(title, message), ZQBoxKind::kMessage, "[ZQServices] message", ": " + message, false);
        return;
    }
    const ZQQuestionAnswer answer = zqAskYesNo(title, message);
    zqLogBoxEnd(answer.end, ZQBoxKind::kQuestion, "[ZQServices] confirmation", ": answered no", false);
    (m_confirmTarget->*m_confirmHandler)(answer.yes ? 1 : 0);
}

bool ZQServices::openUrl(const std::string& url) { return zqOpenWebAddress(url); }

bool ZQServices::openUrlWithFallback(const std::string& /*appUrl*/, const std::string& webUrl) {
    return zqOpenWebAddress(webUrl);
}

void ZQServices::submitLeaderboardScore() { leaderboardScore(); }

void ZQServices::shareScore(const std::string& /*text*/) { leaderboardScore(); }

// The score type must match one of these texts exactly. Distances are rounded to the nearest whole
// number, halves away from zero, so 12.5 gives 13; coins and points are passed on as they are.
std::optional<int64_t> ZQServices::leaderboardScore() const {
    const std::string& scoreType = ZQModelGeneralSettings::getInstance()->scoreType();
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    if (scoreType == "Distance") return std::llround(scores.totalDistance());
    if (scoreType == "Coins Collected") return scores.totalCoins();
    if (scoreType == "Points Collected") return scores.totalPoints();
    if (scoreType == "Global Distance") return std::llround(scores.entry("").distance.best);
    if (scoreType == "Global Coins" || scoreType == "Global Points") scores.entry("");
    return std::nullopt;
}

void ZQServices::sendGlobalEvent(const std::string& name, const std::string& value) {
    // A copy: a listener may add or remove listeners.
    const std::vector<GlobalEventListener> listeners = globalEventListeners;
    // A listener removed during this round is still called in it, and one added waits for the next
    // event.
    for (const GlobalEventListener& listener : listeners) listener(name, value);
}
