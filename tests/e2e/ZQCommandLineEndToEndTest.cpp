// The real player's command line: help, version and a wrong option answer at once, without
// a game or a window; a folder argument runs the game there, whatever folder the player was
// started in.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/engine/TempFolder.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

namespace {

using namespace std::chrono_literals;

struct AnswerCase {
    const char* name;
    const char* arguments;
    int status;
    // What standard output starts with and what standard error holds (empty: nothing).
    std::string outStarts;
    std::string errHolds;
};

// The case's name, not its bytes, in the test list and in failures.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class ZQCommandLineAnswerEndToEndTest : public ::testing::TestWithParam<AnswerCase> {};

// Run in an empty folder with no display: an answer that tried to load a game or open a
// window would fail there. Without an answer, the player ends as it cannot open its window
// (it does not run on in a window that shows nowhere).
TEST_P(ZQCommandLineAnswerEndToEndTest, AnswersWithoutAGame) {
    const AnswerCase& c = GetParam();
    zqtest::TempFolder folder;
    const std::string command = "cd '" + folder.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                "ZQ_AUDIO_BACKEND=null '" ZQ_PLAYER_PATH "' " + c.arguments + " >out 2>err";
    const int wait = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(wait));
    EXPECT_EQ(WEXITSTATUS(wait), c.status);
    const std::string out = folder.read("out"), err = folder.read("err");
    if (c.outStarts.empty()) EXPECT_EQ(out, "");
    else EXPECT_EQ(out.rfind(c.outStarts, 0), 0u) << out;
    if (c.errHolds.empty()) EXPECT_EQ(err, "");
    else EXPECT_NE(err.find(c.errHolds), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ZQCommandLineAnswerEndToEndTest,
    ::testing::Values(AnswerCase{"Help", "--help", 0, "Usage: zq_player [GAME_FOLDER]\n", ""},
                      AnswerCase{"Version", "--version", 0, "zq_player ", ""},
                      AnswerCase{"UnknownOption", "--bogus", 2, "", "unknown option '--bogus'\nUsage: zq_player [GAME_FOLDER]"},
                      AnswerCase{"VersionThenUnknownOption", "--version --bogus", 2, "", "unknown option '--bogus'\nUsage: zq_player [GAME_FOLDER]"},
                      AnswerCase{"MissingFolder", "no-such-game", 1, "", "cannot run the game in 'no-such-game'"},
                      AnswerCase{"NoDisplay", "", 1, "", "cannot open the game window"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

class ZQCommandLineEndToEndTest : public ZQSampleGamePlayerTest {};

// Started in the folder above the game's, with the game folder's relative name: the game
// loads, its menu shows and answers, and EXIT ends the player as usual.
TEST_F(ZQCommandLineEndToEndTest, AFolderArgumentRunsTheGameThere) {
    const std::filesystem::path gameFolder(game.path());
    startFolder = gameFolder.parent_path().string();
    playerArguments = {gameFolder.filename().string()};
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
    ASSERT_TRUE(waitFor([&] { return buttonShows(zqsample::kPlayButton, zqsample::kPlayColor); }, 30s)) << playerLog();
    EXPECT_EQ(logCount("Screen On Enter: Menu"), 1u) << playerLog();
    click(zqsample::kExitButton);
    EXPECT_EQ(waitForExit(20s), 0) << playerLog();
}

}  // namespace
