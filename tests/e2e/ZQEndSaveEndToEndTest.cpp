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
#include "tests/engine/TempFolder.h"
#include "tests/support/ZQTestInitScript.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameScripts.h"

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

// A start-up script whose game saves in a loop when the menu's runaway loop is asked for
// (a press of the right mouse button): the scene's script logs that it starts, and the game's
// log answers by calling System.save() for ever, inside the script's call. Its SettingsToJSON
// is the one above, its text changing at every save.
std::string startupScriptSavingInALoop(int busyMs) {
    return startupScriptWithSettings(busyMs, 0) + R"JS(
var logOfTheHost = log;
log = function () {
    logOfTheHost.apply(null, arguments);
    if (arguments[0] === 'runaway loop starts') for (;;) System.save();
};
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

// A script that saves in a loop (System.save(), whose SettingsToJSON takes no time, 300 ms or
// a second) is stopped as any script that runs too long, and the player goes on; asked for
// again, the loop is ended by SIGTERM or the window's close, which end the player with the
// end's text stored. The store stands on a disk or on tmpfs, where a save is written at once:
// a save inside a script's call once ran under the save's own budget and was spared by the
// close rule, and a loop of them on tmpfs ran on for ever, closing or not.
TEST_F(ZQEndSaveEndToEndTest, AScriptSavingInALoopIsStoppedAndThePlayerEndsWithItsProgressStored) {
    struct Case {
        const char* name;
        int busyMs;
        bool tmpfs;
        PlayerEnd ending;
    };
    const Case cases[] = {
        {"at once, tmpfs, SIGTERM", 0, true, PlayerEnd::kTerminationSignal},
        {"at once, disk, window close", 0, false, PlayerEnd::kWindowClose},
        {"300 ms, tmpfs, window close", 300, true, PlayerEnd::kWindowClose},
        {"300 ms, disk, SIGTERM", 300, false, PlayerEnd::kTerminationSignal},
        {"1 s, tmpfs, SIGTERM", 1000, true, PlayerEnd::kTerminationSignal},
        {"1 s, disk, window close", 1000, false, PlayerEnd::kWindowClose},
    };
    const std::string countLine = "JS Log: settings text ";
    const std::string stopLine = "script ran too long";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string user = game.path() + "/user";
        std::filesystem::remove_all(user);
        std::filesystem::remove(game.path() + "/player.err");
        std::optional<zqtest::TempFolder> tmpfs;
        if (c.tmpfs) {
            ::setenv("TMPDIR", "/dev/shm", 1);
            tmpfs.emplace();
            ::unsetenv("TMPDIR");
            ASSERT_FALSE(tmpfs->path().empty());
            std::filesystem::create_directory_symlink(tmpfs->path(), user);
        }
        std::ofstream(game.path() + "/scripts/init.js", std::ios::trunc) << startupScriptSavingInALoop(c.busyMs);
        startPlayer();
        ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
        ASSERT_TRUE(waitFor([&] { return logCount(zqsample::kWaiterSettledLog) > 0; }, 30s)) << playerLog();

        // The loop is stopped, having saved, and the menu answers again.
        ASSERT_TRUE(holdUntil(waiterButton(), [&] { return logCount(zqsample::kWaiterLoopLog) == 1; }, 30s))
            << playerLog();
        ASSERT_TRUE(waitFor([&] { return logCount(stopLine) == 1; }, 30s)) << playerLog();
        EXPECT_GT(logCount(countLine), 0u) << playerLog();

        // Again (once the Waiter has seen the button up), and ended while it saves.
        ASSERT_TRUE(holdUntil(waiterButton(), [&] { return logCount(zqsample::kWaiterLoopLog) == 2; }, 30s))
            << playerLog();
        const size_t textsBefore = logCount(countLine);
        ASSERT_TRUE(waitFor([&] { return logCount(countLine) > textsBefore || logCount(stopLine) == 2; }, 30s))
            << playerLog();
        if (c.ending == PlayerEnd::kTerminationSignal)
            ::kill(player, SIGTERM);
        else
            ASSERT_TRUE(askWindowToClose(std::stoul(windowId)));
        EXPECT_EQ(waitForExit(20s), 0) << playerLog();

        // The end's save stored the text of the last SettingsToJSON, whatever the loop's last
        // save became.
        const size_t texts = logCount(countLine);
        const std::optional<std::string> stored = storedSettings();
        ASSERT_TRUE(stored) << playerLog();
        EXPECT_EQ(*stored, "{\"saves\":" + std::to_string(texts) + ",\"levels\":[]}") << playerLog();
        std::filesystem::remove_all(user);
    }
}
