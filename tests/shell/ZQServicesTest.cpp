// The desktop form of the services layer: its answers, its log lines and the window
// messages it posts.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "model/ZQAttributeString.h"
#include "platform/ZQQuestion.h"
#include "platform/ZQTermination.h"
#include "platform/ZQWebAddress.h"
#include "platform/ZQWindowMessages.h"
#include "schema/ZQModelGeneralSettings.h"
#include "services/ZQScoreStore.h"
#include "services/ZQServices.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

// Takes the confirmation's answers.
class Confirmable : public cocos2d::Ref {
public:
    void answer(int value) { answers.push_back(value); }
    std::vector<int> answers;
};

// The events waiting in SDL's queue, taken out.
std::vector<SDL_Event> takeEvents() {
    std::vector<SDL_Event> events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) events.push_back(event);
    return events;
}

class ZQServicesTest : public ::testing::Test {
protected:
    void TearDown() override {
        zqSetQuestionAnswerer(nullptr);
        ZQModelGeneralSettings::destroyInstance();
        ZQScoreStore::getInstance() = ZQScoreStore();
        ZQServices::getInstance()->globalEventListeners.clear();
    }
    ZQServices* services = ZQServices::getInstance();
};

TEST_F(ZQServicesTest, DesktopAnswers) {
    EXPECT_EQ(services->getLanguage(), "EN");
    EXPECT_EQ(services->getPlatformName(), "Windows");
    EXPECT_STREQ(services->getStoreName(), "default");
    EXPECT_FALSE(services->isGameServicesSignedIn());
    EXPECT_TRUE(services->isCustomActionAvailable("anything"));
    EXPECT_FALSE(services->wantsDefaultHighlight());

    EXPECT_STREQ(ZQServices::platformForStore("Apple iOS App Store"), "iOS");
    EXPECT_STREQ(ZQServices::platformForStore("Google Play Store"), "Android");
    for (const char* other : {"default", "", "google play store"}) EXPECT_EQ(ZQServices::platformForStore(other), nullptr);
}

TEST_F(ZQServicesTest, LogsScreenReportsAndHapticsAndNothingForTheSilentHooks) {
    LogCapture log;
    services->onScreenEnter("Menu %s 100%");
    services->onScreenExit("Game Over");
    services->performHapticFeedback(2);
    services->customAction("share");
    services->showGameServices();
    services->requestReview();
    services->onLoadingFinished();
    EXPECT_EQ(log.all(),
              "[ZQServices] Screen On Enter: Menu %s 100%\n"
              "[ZQServices] Screen On Exit: Game Over\n"
              "Perform haptic feedback\n");
}

// Web links open in the desktop's browser (here a stand-in launcher): a social page by its
// web address, the desktop having no app for the other; addresses that are not http or
// https never reach it.
TEST_F(ZQServicesTest, WebLinksOpenInTheBrowserAndOnlyWebAddresses) {
    std::vector<std::string> launched;
    zqSetWebAddressLauncher([&](const std::string& address) {
        launched.push_back(address);
        return true;
    });
    EXPECT_TRUE(services->openUrl("https://example.org"));
    EXPECT_TRUE(services->openUrlWithFallback("app://page", "http://example.org/page"));
    EXPECT_FALSE(services->openUrl("file:///etc/passwd"));
    EXPECT_FALSE(services->openUrlWithFallback("app://page", "app://page"));
    zqSetWebAddressLauncher(nullptr);
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.org", "http://example.org/page"}));
}

TEST_F(ZQServicesTest, ExitAndWindowModePostTheirWindowMessages) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    takeEvents();
    LogCapture log;
    testing::internal::CaptureStdout();
    services->exitGame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Doing exit...\n");
    EXPECT_EQ(log.all(), "Exit\n");
    std::vector<SDL_Event> events = takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, static_cast<Uint32>(SDL_QUIT));

    // Only the low byte of the mode travels.
    for (int mode : {1, 0, 0x101}) {
        services->requestWindowMode(mode);
        events = takeEvents();
        ASSERT_EQ(events.size(), 1u);
        int posted = -1;
        ASSERT_TRUE(zqIsWindowModeMessage(events[0], &posted));
        EXPECT_EQ(posted, mode & 0xFF);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The player is asked the message, and the handler gets the answer inside the call; a
// question that cannot be asked (no game window) is answered no. A request without a
// target or a handler asks nothing: the player is only shown the message.
TEST_F(ZQServicesTest, ConfirmationAsksThePlayerAndPassesOnTheAnswer) {
    struct Row {
        const char* description;
        std::optional<bool> reply;
        int answer;
    };
    auto* target = new Confirmable();
    auto handler = static_cast<ZQServices::ConfirmHandler>(&Confirmable::answer);
    for (const Row& row : {Row{"yes", true, 1}, Row{"no", false, 0}, Row{"no box", std::nullopt, 0}}) {
        SCOPED_TRACE(row.description);
        std::vector<std::string> asked;
        zqSetQuestionAnswerer([&](const std::string& question) {
            asked.push_back(question);
            return row.reply;
        });
        target->answers.clear();
        services->showConfirmation("Reset everything?", target, handler);
        EXPECT_EQ(asked, std::vector<std::string>{"Reset everything?"});
        EXPECT_EQ(target->answers, std::vector<int>{row.answer});

        // Without a target or a handler nothing is answered; the message is shown.
        services->showConfirmation("Not enough coins", nullptr, handler);
        services->showConfirmation("Not enough coins", target, nullptr);
        services->showConfirmation("Not enough coins", nullptr, nullptr);
        EXPECT_EQ(asked, std::vector<std::string>({"Reset everything?", "Not enough coins", "Not enough coins",
                                                   "Not enough coins"}));
        EXPECT_EQ(target->answers.size(), 1u);
    }
    // With no answerer and no game window there is no one to ask: no box, and no.
    zqSetQuestionAnswerer(nullptr);
    target->answers.clear();
    services->showConfirmation("Reset everything?", target, handler);
    EXPECT_EQ(target->answers, std::vector<int>{0});
    target->release();
}

// A message that nothing waits on, and a question, are logged by how their box ended: one
// that could not be shown (no game window) says so, one that the player's end closed or
// came before says that instead, and one the player was given says nothing. A question
// that was not answered is answered no. The ending rows run in a process of their own: a
// termination request holds for the rest of a process.
TEST_F(ZQServicesTest, AMessageOrQuestionIsLoggedByHowItsBoxEnded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto* target = new Confirmable();
    const auto handler = static_cast<ZQServices::ConfirmHandler>(&Confirmable::answer);
    struct Case {
        const char* what;
        std::string text;
        Confirmable* target;
        std::string notShown, ending;
    } cases[] = {
        {"a message", "Not enough coins", nullptr, "[ZQServices] message could not be shown: Not enough coins",
         "[ZQServices] message closed as the player ends: Not enough coins"},
        {"a question", "Reset everything?", target, "[ZQServices] confirmation could not be asked: answered no",
         "[ZQServices] confirmation closed as the player ends: answered no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto ask = [&] {
            std::vector<std::string> lines;
            zqSetLogSink([&lines](const std::string& line) { lines.push_back(line); });
            services->showConfirmation(c.text, c.target, c.target ? handler : nullptr);
            zqSetLogSink(nullptr);
            return lines;
        };
        zqSetQuestionAnswerer([](const std::string&) { return std::optional<bool>(false); });
        EXPECT_EQ(ask(), std::vector<std::string>{}) << "given to the player";
        zqSetQuestionAnswerer(nullptr);
        target->answers.clear();
        EXPECT_EQ(ask(), std::vector<std::string>{c.notShown}) << "no window";
        if (c.target) {
            EXPECT_EQ(target->answers, std::vector<int>{0});
        }
        EXPECT_EXIT(
            {
                zqInstallTerminationHandler();
                ::raise(SIGTERM);
                target->answers.clear();
                for (const std::string& line : ask()) std::fprintf(stderr, "%s\n", line.c_str());
                std::fprintf(stderr, "answers: %zu\n", target->answers.size());
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0),
            ::testing::AllOf(::testing::HasSubstr(c.ending), ::testing::Not(::testing::HasSubstr("could not be")),
                             ::testing::HasSubstr(c.target ? "answers: 1" : "answers: 0")));
    }
    target->release();
}

TEST_F(ZQServicesTest, LeaderboardScoreFollowsTheScoreType) {
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    scores.entry("world A").distance.current = 10.25f;
    scores.entry("world B").distance.current = 2.5f;
    scores.entry("world A").points.current = 7;
    scores.entry("world B").coins.current = 3;
    scores.entry("").distance.best = 41.5f;

    struct Case {
        const char* scoreType;
        std::optional<int64_t> score;
    };
    const Case cases[] = {
        {"Distance", 13},   // 12.75 to the nearest integer
        {"Coins Collected", 3},
        {"Points Collected", 7},
        {"Global Distance", 42},
        {"Global Coins", std::nullopt},
        {"Global Points", std::nullopt},
        {"Something Else", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scoreType);
        ZQModelGeneralSettings::getInstance()->stringAttribute("Score Type")->setValue(c.scoreType);
        EXPECT_EQ(services->leaderboardScore(), c.score);
        // Computed and sent nowhere.
        LogCapture log;
        services->submitLeaderboardScore();
        services->shareScore("My score");
        EXPECT_EQ(log.all(), "");
    }
}

TEST_F(ZQServicesTest, GlobalEventsReachTheListenersInOrder) {
    services->sendGlobalEvent("nobody", "listens");
    std::vector<std::string> heard;
    services->globalEventListeners.push_back(
        [&heard](const std::string& name, const std::string& value) { heard.push_back("first " + name + "=" + value); });
    services->globalEventListeners.push_back(
        [&heard](const std::string& name, const std::string& value) { heard.push_back("second " + name + "=" + value); });
    services->sendGlobalEvent("level", "3");
    EXPECT_EQ(heard, (std::vector<std::string>{"first level=3", "second level=3"}));
}

}  // namespace
