// The player's progress from before a trouble, kept whatever the order of the starts that
// follow (the rules: tests/app/ZQProgressRows.h), with the built player started as a user
// starts it: one process per start, in a window under the test's own X server, over a small
// game whose start-up script is written anew for each start. A start shows the game's first
// screen, waits for the frame after it (where the box that tells of a text the scripts could
// not take back opens) and ends at a termination signal, which saves the progress and closes
// any box. The box's text cannot be read off the screen: the rows played in process check
// what it names.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ZQAppTestGame.h"
#include "tests/app/ZQProgressRows.h"
#include "tests/e2e/ZQSampleGamePlayerTest.h"

namespace {

using namespace std::chrono_literals;
using namespace zqtest::progress;

// The first screen of the game, as the player logs it.
const char* const kFirstScreenShown = "[ZQServices] Screen On Enter: Menu";
// A key moving the menu's highlight, as the player logs it: in the frame it reads the key's
// release.
const char* const kHighlightMoved = "hlight button:";
// How a box of the progress that told of a text the scripts could not take back ended.
const char* const kUnreadBoxEnded = "[ZQPSettingsController] - message";
const char* const kUnreadBoxWhat = ": the saved progress could not be read";

class ZQProgressThroughTroublesEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    // The test's own small game rather than the sample game.
    void SetUp() override {
        std::string error;
        if (!xvfb.start(&error)) GTEST_SKIP() << error;
        std::filesystem::create_directories(storeFolder());
        zqtest::writeAppTestGame(gameFolder(), zqsample::kApplicationName);
        startFolder = gameFolder();
    }
    std::string gameFolder() const { return game.file("app"); }
    std::string storeFolder() const { return game.file("user"); }

    StartRecord runStart(const StartPlan&) {
        std::filesystem::remove(game.file("player.err"));
        startPlayer();
        StartRecord record;
        if (waitFor([&] { return logCount(kFirstScreenShown) > 0 && findWindow(); }, 30s)) {
            // A key the game answers after the frame that follows the first screen's: no box
            // opens later than that. A box that opens holds the game's frames: then it is
            // closed by the end.
            const auto boxShows = [&] { return !messageBoxWindow().empty(); };
            // The menu moves its highlight as the key comes up: a tap.
            for (size_t answered = 1; answered <= 2 && !boxShows(); ++answered)
                tapKeyUntil("Down", [&] { return logCount(kHighlightMoved) >= answered || boxShows(); });
            ::kill(player, SIGTERM);
        }
        record.exitStatus = waitForExit(30s);
        std::istringstream log(playerLog());
        for (std::string line; std::getline(log, line);) {
            if (line.find(kUnreadBoxEnded) != std::string::npos && line.find(kUnreadBoxWhat) != std::string::npos)
                record.boxes.push_back({kUnreadSettingsBox, std::nullopt});
            record.log.push_back(line);
        }
        return record;
    }

    ProgressRows rows{gameFolder(), storeFolder(), [this](const StartPlan& plan) { return runStart(plan); }};
};

// Rows that lost the progress in the real player, each by a path of its own.
TEST_F(ZQProgressThroughTroublesEndToEndTest, HandWrittenRowsKeepTheProgressFromBeforeTheTrouble) {
    expectEachRowKeepsTheProgress(rows, {
        {"the game throws on its text at four starts", "a t t t t"},
        {"a copy brought back over the store, which the game still cannot read", "a t t t Bt t t"},
        {"a copy brought back over the store, which the game reads", "a t t t Ba t t"},
        {"a damaged store between failing starts", "a t t Ct t t"},
    });
}

// Rows of six to eight starts drawn from a fixed seed, each start any that the player can be
// given from outside (no kill within a save).
TEST_F(ZQProgressThroughTroublesEndToEndTest, RowsDrawnFromASeedKeepTheProgressFromBeforeTheTrouble) {
    expectDrawnRowsKeepTheProgress(rows, {20261218, 10, 6, 8, false});
}

}  // namespace
