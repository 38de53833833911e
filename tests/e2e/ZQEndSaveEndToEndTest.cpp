// The end's save in the real player (under a private Xvfb): however the player is ended (a
// termination signal, an interrupt, the window's close), the settings text that the game's
// SettingsToJSON builds at that save is stored, also when building it takes a while. The
// close once stopped it after a tenth of a second, and everything the scripts had changed
// since the last save was lost.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/support/ZQTestInitScript.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

namespace {

using namespace std::chrono_literals;

// How many level records the game that keeps many of them holds.
constexpr int kLevelRecords = 100000;

// A start-up script with the value constructors and settings functions of the row's (declared
// after the test script's, they take their place): SettingsToJSON counts its calls in the text
// it builds (and logs the count), after a busy loop of `busyMs` milliseconds; the settings
// hold `records` level records besides.
std::string startupScriptWithSettings(int busyMs, int records) {
    return std::string(zqtest::kTestInitScript) + R"JS(
settings = {saves: 0, levels: []};
for (var i = 0; i < )JS" + std::to_string(records) + R"JS(; ++i) settings.levels.push({a: i, b: 2});
function SettingsToJSON() {
    settings.saves++;
    log('settings text ' + settings.saves);
    var start = Date.now();
    while (Date.now() - start < )JS" + std::to_string(busyMs) + R"JS() {}
    return JSON.stringify(settings);
}
)JS";
}

enum class PlayerEnd { kTerminationSignal, kInterrupt, kWindowClose };

class ZQEndSaveEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    // The settings text the store on disk keeps, its quotes written back; nothing when none.
    std::optional<std::string> storedSettings() const {
        std::ifstream in(game.path() + "/user/UserDefault.xml");
        const std::string store((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string head = "key=\"SettingsJS\" value=\"";
        const size_t start = store.find(head);
        if (start == std::string::npos) return std::nullopt;
        const size_t from = start + head.size();
        const size_t end = store.find('"', from);
        if (end == std::string::npos) return std::nullopt;
        std::string text;
        const std::string quote = "&quot;";
        for (size_t at = from; at < end;) {
            if (store.compare(at, quote.size(), quote) == 0) {
                text += '"';
                at += quote.size();
            } else {
                text += store[at++];
            }
        }
        return text;
    }
};

}  // namespace

// Each row is a fresh start of the player with no progress: on the menu it is ended, and the
// text of the end's SettingsToJSON (its call count is the last one logged) is stored whole.
// The rows build it at once, in 150 and 400 milliseconds (longer than a close once let a
// call run), and by JSON.stringify of a hundred thousand records.
TEST_F(ZQEndSaveEndToEndTest, TheEndsSaveStoresTheScriptsSettingsHoweverThePlayerEnds) {
    struct Script {
        const char* name;
        int busyMs;
        int records;
    };
    const Script scripts[] = {
        {"at once", 0, 0},
        {"150 ms", 150, 0},
        {"400 ms", 400, 0},
        {"100,000 records", 0, kLevelRecords},
    };
    struct End {
        const char* name;
        PlayerEnd ending;
    };
    const End ends[] = {
        {"SIGTERM", PlayerEnd::kTerminationSignal},
        {"SIGINT", PlayerEnd::kInterrupt},
        {"window close", PlayerEnd::kWindowClose},
    };
    const std::string countLine = "JS Log: settings text ";
    for (const End& end : ends) {
        for (const Script& script : scripts) {
            SCOPED_TRACE(std::string(end.name) + ", " + script.name);
            std::filesystem::remove_all(game.path() + "/user");
            std::filesystem::remove(game.path() + "/player.err");
            std::ofstream(game.path() + "/scripts/init.js", std::ios::trunc)
                << startupScriptWithSettings(script.busyMs, script.records);
            startPlayer();
            ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
            ASSERT_TRUE(waitFor([&] { return buttonShows(zqsample::kPlayButton, zqsample::kPlayColor); }, 30s))
                << playerLog();
            // The scene's scripts run: the host, and the settings it keeps, are there.
            ASSERT_TRUE(waitFor([&] { return logCount("JS Log: tick ") > 0; }, 30s)) << playerLog();

            const size_t textsBefore = logCount(countLine);
            switch (end.ending) {
                case PlayerEnd::kTerminationSignal: ::kill(player, SIGTERM); break;
                case PlayerEnd::kInterrupt: ::kill(player, SIGINT); break;
                case PlayerEnd::kWindowClose: ASSERT_TRUE(askWindowToClose(std::stoul(windowId))); break;
            }
            EXPECT_EQ(waitForExit(20s), 0) << playerLog();
            const size_t texts = logCount(countLine);
            EXPECT_GT(texts, textsBefore) << "the end's save asked for no text: " << playerLog();
            EXPECT_EQ(logCount("script stopped: the player is closing"), 0u) << playerLog();
            EXPECT_EQ(logCount("saved without the scripts' settings text"), 0u) << playerLog();

            // The other rows still run: each shows its own end.
            const std::optional<std::string> stored = storedSettings();
            if (!stored) {
                ADD_FAILURE() << "no settings text stored";
                continue;
            }
            EXPECT_EQ(stored->rfind("{\"saves\":" + std::to_string(texts) + ",", 0), 0u)
                << "not the end's text: " << stored->substr(0, 100);
            size_t records = 0;
            for (size_t at = stored->find("{\"a\":"); at != std::string::npos; at = stored->find("{\"a\":", at + 1))
                ++records;
            EXPECT_EQ(records, static_cast<size_t>(script.records));
            EXPECT_EQ(stored->substr(stored->size() - 2), "]}") << "cut short";
        }
    }
}
