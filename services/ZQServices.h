#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

// The one way from the rest of the player to the platform's services: language and
// platform names, the store the game was built for, leaving, the window mode, screen
// reports, haptics, confirmations, game services and leaderboards, sharing, web links,
// custom actions and review requests. This is the desktop form: it asks a yes/no
// question in a message box, opens web addresses in the desktop's browser, answers at
// once, logs, posts a window message, or does nothing. Made on first use, never
// destroyed; main thread only.
class ZQServices {
public:
    // Called on the confirmation's target with the answer: 1 yes, 0 no.
    using ConfirmHandler = void (cocos2d::Ref::*)(int answer);
    // Reached by the scripts' global event, with its name and value.
    using GlobalEventListener = std::function<void(const std::string& name, const std::string& value)>;

    static ZQServices* getInstance();

    std::string getLanguage() const { return "EN"; }
    std::string getPlatformName() const { return "Windows"; }
    const char* getStoreName() const { return "default"; }
    // The platform whose builds a store sells ("iOS", "Android"); null for any other
    // store, the desktop's "default" among them.
    static const char* platformForStore(const std::string& storeName);

    // Closes the game window; the main loop ends when it reads the close message.
    void exitGame();
    // 1 full screen, 0 windowed (only the low byte travels). Nothing receives it while the
    // game runs: the settings store keeps the mode, which the next start applies.
    void requestWindowMode(int mode);

    void onScreenEnter(const std::string& screenName);
    void onScreenExit(const std::string& screenName);
    void performHapticFeedback(int level);

    // Keeps the target and handler of the request and, when both are set, asks the player
    // the message with Yes and No (a message box over the game window) and calls the
    // handler with the answer inside this call. A question that cannot be asked is
    // answered no. Without a target or handler nothing is asked or answered: the message
    // is shown with one OK button.
    void showConfirmation(const std::string& message, cocos2d::Ref* target, ConfirmHandler handler);

    bool isGameServicesSignedIn() const { return m_signedIn; }
    // Both compute the leaderboard score and send nothing.
    void submitLeaderboardScore();
    void shareScore(const std::string& text);
    // The value of the metric the general settings' "Score Type" chooses; nothing for the
    // global coins and points (the global entry is only looked up) and any other type.
    std::optional<int64_t> leaderboardScore() const;

    bool isCustomActionAvailable(const std::string& /*name*/) const { return true; }
    void customAction(const std::string& /*name*/) {}
    bool wantsDefaultHighlight() const { return false; }
    // Opens an http or https address in the desktop's browser (any other is refused with
    // a log line); whether it was handed to the browser.
    bool openUrl(const std::string& url);
    // The desktop has no app for the app address: the web address opens, as openUrl.
    bool openUrlWithFallback(const std::string& appUrl, const std::string& webUrl);
    void showGameServices() {}
    void requestReview() {}
    void onLoadingFinished() {}

    // Calls every global-event listener in list order. The player adds none.
    void sendGlobalEvent(const std::string& name, const std::string& value);
    std::vector<GlobalEventListener> globalEventListeners;

private:
    ZQServices() = default;

    bool m_signedIn = false;
    cocos2d::Ref* m_confirmTarget = nullptr;
    ConfirmHandler m_confirmHandler = nullptr;
};
