// The player ended while one of its message boxes is open (the real player under a private
// Xvfb): a termination signal and the window's close save the progress and end the player
// at once, box and all; a kill leaves no box behind either.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tools/sample_game/ZQSampleGameHud.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

namespace {

using namespace std::chrono_literals;

// The processes of a process group that still run (zombies, which only wait to be reaped,
// are not counted).
std::vector<pid_t> runningProcessesOf(pid_t group) {
    std::vector<pid_t> running;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream statFile(entry.path() / "stat");
        const std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        // "pid (command) state ppid pgrp ...": the command may hold spaces and parentheses.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0, processGroup = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %ld %ld", &state, &parent, &processGroup) != 3) continue;
        if (processGroup == group && state != 'Z') running.push_back(std::stoi(name));
    }
    return running;
}

enum class Ending { kTerminationSignal, kWindowClose, kKill };

class ZQMessageBoxEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    // The value the store on disk keeps under the key.
    std::optional<std::string> stored(const std::string& key) {
        std::ifstream in(game.path() + "/user/UserDefault.xml");
        const std::string store((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::smatch found;
        if (!std::regex_search(store, found, std::regex("key=\"" + key + "\" value=\"([^\"]*)\""))) return std::nullopt;
        return found[1].str();
    }
};

}  // namespace

// The box: the not-enough-currency text of the menu's BONUS lock, pressed without coins.
// Before it, the SOUND button mutes the sound, which only the next save stores. Each ending
// is a fresh start of the player with no progress. However it ends, the player ends (a box
// waiting for an answer used to hold it for good), none of its processes is left (the box's
// own process used to stay on the screen), and the log says that the end closed the box
// rather than that it could not be shown. Every wait lasts until what it looks for comes,
// however slow the machine: the time it is given is only when a line says it is still
// awaited, and a player that never ends is a stuck run, which CTest's timeout ends.
TEST_F(ZQMessageBoxEndToEndTest, ThePlayerEndsWithItsMessageBoxOpenAndSavesWhenAsked) {
    struct Case {
        const char* name;
        Ending ending;
    };
    const Case cases[] = {
        {"termination signal", Ending::kTerminationSignal},
        {"window close", Ending::kWindowClose},
        {"kill", Ending::kKill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(game.path() + "/user");
        startPlayer();
        ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
        ASSERT_TRUE(waitFor([&] { return buttonShows(zqsample::kPlayButton, zqsample::kPlayColor); }, 30s))
            << playerLog();
        ASSERT_TRUE(clickUntil(zqsample::kSoundButton, zqsample::kSoundColor, [&] {
            return buttonShows(zqsample::kSoundButton, zqsample::selectedColor(zqsample::kSoundColor));
        })) << playerLog();
        ASSERT_TRUE(clickUntil(zqsample::kLockButton, zqsample::kLockedColor,
                               [&] { return !messageBoxWindow().empty(); }))
            << "no box: " << playerLog();
        EXPECT_NE(stored("ZQP_muteBackgroundSound"), "true") << "saved before the end";

        const pid_t group = player;
        // The log file gathers the runs of every case.
        const size_t closedBefore = logCount("[ZQServices] message closed as the player ends");
        switch (c.ending) {
            case Ending::kTerminationSignal: ::kill(player, SIGTERM); break;
            case Ending::kWindowClose: ASSERT_TRUE(askWindowToClose(std::stoul(windowId))); break;
            case Ending::kKill: ::kill(player, SIGKILL); break;
        }
        EXPECT_EQ(waitForExit(10s), c.ending == Ending::kKill ? 128 : 0) << playerLog();
        std::vector<pid_t> left;
        EXPECT_TRUE(waitFor([&] { return (left = runningProcessesOf(group)).empty(); }, 5s))
            << left.size() << " process(es) of the player left, the first " << left.front();
        EXPECT_TRUE(waitFor([&] { return messageBoxWindow().empty(); }, 5s)) << "the box stays on the screen";
        if (c.ending != Ending::kKill) {
            EXPECT_EQ(stored("ZQP_muteBackgroundSound"), "true") << "the progress was not saved";
            EXPECT_EQ(stored("ZQP_muteEffectsSound"), "true") << "the progress was not saved";
            // The box was shown and then closed by the end, which the log says as such.
            EXPECT_EQ(logCount("[ZQServices] message closed as the player ends"), closedBefore + 1) << playerLog();
            EXPECT_EQ(logCount("message could not be shown"), 0u) << playerLog();
        }
        // What a kill left stops here, before the next start.
        for (pid_t process : runningProcessesOf(group)) ::kill(process, SIGKILL);
    }
}

// A game whose key table is empty cannot start. Its box comes up over a screen narrower than
// the box's text on one line (over a thousand pixels), and stays within it: the box
// is as wide as its widest line, so every line shows whole, the cause at the end too. A
// termination signal or the window's close then closes it as any box, the player ends with
// status 1 and no process of it left, and the log says that the end closed the box. The
// waits are as in the test above: until what they look for comes.
TEST_F(ZQMessageBoxEndToEndTest, ALoadFailureBoxKeepsWithinANarrowScreenAndClosesAsThePlayerEnds) {
    xvfb.stop();
    std::string error;
    ASSERT_TRUE(xvfb.start(&error, "800x600x24")) << error;
    const int screenWidth = 800;
    std::ofstream(game.path() + "/data/Keys.pack", std::ios::binary | std::ios::trunc);
    // The top window named so, in hex; empty when none shows. Before the game's data is read,
    // the player's window has the player's own name.
    const auto windowNamed = [](const std::string& name) {
        const std::string id = zqtest::commandOutput("xwininfo -root -children 2>/dev/null | grep '\"" + name +
                                                     "\"' | awk '{print $1}'");
        return id.substr(0, id.find('\n'));
    };
    const char* const closedLine = "[ZQPlayer] loading error closed as the player ends";
    for (const Ending ending : {Ending::kTerminationSignal, Ending::kWindowClose}) {
        SCOPED_TRACE(ending == Ending::kTerminationSignal ? "termination signal" : "window close");
        startPlayer();
        std::string box;
        ASSERT_TRUE(waitFor([&] { return !(box = windowNamed("The game cannot start")).empty(); }, 20s))
            << "no box: " << playerLog();
        int left = 0, width = 0;
        std::istringstream place(zqtest::commandOutput("xwininfo -id " + box + " 2>/dev/null"));
        for (std::string line; std::getline(place, line);) {
            const int value = std::atoi(line.c_str() + line.find(':') + 1);
            if (line.find("Absolute upper-left X:") != std::string::npos) left = value;
            if (line.find("Width:") != std::string::npos) width = value;
        }
        ASSERT_GT(width, 0) << "the box's place was not read";
        EXPECT_GE(left, 0) << "the box begins left of the screen";
        EXPECT_LE(left + width, screenWidth) << "the box's text runs off the screen";

        const pid_t group = player;
        const size_t closedBefore = logCount(closedLine);
        if (ending == Ending::kTerminationSignal) {
            ::kill(player, SIGTERM);
        } else {
            const std::string playerWindow = windowNamed("Quinzelo");
            ASSERT_FALSE(playerWindow.empty()) << "the player's window was not found";
            ASSERT_TRUE(askWindowToClose(std::stoul(playerWindow, nullptr, 16)));
        }
        EXPECT_EQ(waitForExit(10s), 1) << playerLog();
        std::vector<pid_t> running;
        EXPECT_TRUE(waitFor([&] { return (running = runningProcessesOf(group)).empty(); }, 5s))
            << running.size() << " process(es) of the player left, the first " << running.front();
        EXPECT_EQ(logCount(closedLine), closedBefore + 1) << playerLog();
        for (pid_t process : runningProcessesOf(group)) ::kill(process, SIGKILL);
    }
}
