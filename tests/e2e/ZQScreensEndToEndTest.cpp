// Screens and keys as a player meets them, in the real player (a real window under a
// private Xvfb, driven with xdotool): ten quick clicks on WORLD open the 3D world once and
// it plays on; the runner world answers the game's own keys (J jumps, the PAUSE button's P
// pauses, Escape pauses and goes back), and answers them again after a game over; the WEB
// button opens its address in the browser.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/e2e/ZQXScreen.h"
#include "tools/sample_game/ZQSampleGameHud.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameLinks.h"

namespace {

using namespace std::chrono_literals;
using namespace zqsample;

class ZQScreensEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    void startAtTheMenu() {
        startPlayer();
        ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
        ASSERT_TRUE(waitUntilShown(kPlayButton, kPlayColor)) << playerLog();
    }
    bool waitUntilShown(const Box& box, Color color) {
        return waitFor([&] { return buttonShows(box, color); }, 30s);
    }
    bool stillRunning() { return runsOnFor(1s); }
};

// Ten clicks on WORLD within 50 ms: the world is built once, replaces the menu once, and
// plays on (the actor in the middle, the pillars going by); PAUSE and MENU work after.
TEST_F(ZQScreensEndToEndTest, TenQuickClicksOnWorldOpenItOnceAndItPlaysOn) {
    startAtTheMenu();
    ASSERT_TRUE(holdUntil(clickBurst(kWorldButton, 10, 5),
                          [&] { return showsColor(pixelAt(40, 600), kWorldBackground); }, 30s))
        << playerLog();
    ASSERT_TRUE(waitUntilShown(kPauseButton, kPauseColor)) << playerLog();

    // The world plays on: the pillars move by the actor, which keeps the middle.
    ZQPixelExtent before;
    ASSERT_TRUE(waitFor([&] { return (before = shownExtent(kPillarColor)).count > 0; }, 30s)) << "no pillars";
    EXPECT_TRUE(waitFor([&] {
        const ZQPixelExtent now = shownExtent(kPillarColor);
        return now.count > 0 && !(now == before);
    }, 30s)) << "the pillars stood still";
    EXPECT_TRUE(showsColor(pixelAt(kDesignWidth / 2, kDesignHeight / 2), kActorColor));
    EXPECT_TRUE(stillRunning()) << playerLog();
    EXPECT_EQ(logCount("Screen On Enter: World HUD"), 1u) << "the world was built more than once: " << playerLog();

    ASSERT_TRUE(clickUntil(kPauseButton, kPauseColor, [&] { return buttonShows(kResumeButton, kResumeColor); }))
        << playerLog();
    ASSERT_TRUE(clickUntil(kMenuButton, kMenuColor, [&] { return buttonShows(kPlayButton, kPlayColor); }))
        << playerLog();
    click(kExitButton);
    EXPECT_EQ(waitForExit(20s), 0) << playerLog();
}

// The runner world with the general settings' keys, which the sample game keeps at their
// defaults: J jumps; P, the PAUSE button's own key, pauses; Escape goes back from the pause
// screen to play, and pauses again. The run has no gap to end it: a busy machine may take
// longer over the keys than a run lasts.
TEST_F(ZQScreensEndToEndTest, TheRunnerWorldAnswersTheGamesOwnKeys) {
    ASSERT_NO_FATAL_FAILURE(writeSampleGame("--endless-runner"));
    startAtTheMenu();
    ASSERT_TRUE(clickUntil(kPlayButton, kPlayColor, [&] {
        return shownExtent(kCharacterColor).count > 0 && buttonShows(kPauseButton, kPauseColor);
    })) << playerLog();

    EXPECT_TRUE(keyLifts("j", kCharacterColor, 10s)) << "J did not lift the character";

    // PAUSE stands beside the pause screen: play shows by RESUME's absence.
    const auto paused = [&] { return buttonShows(kResumeButton, kResumeColor); };
    ASSERT_TRUE(tapKeyUntil("p", paused)) << "P did not pause: " << playerLog();
    ASSERT_TRUE(tapKeyUntil("Escape", [&] { return !paused(); })) << "Escape did not go back to play: " << playerLog();
    EXPECT_TRUE(buttonShows(kPauseButton, kPauseColor));
    ASSERT_TRUE(tapKeyUntil("Escape", paused)) << "Escape did not pause: " << playerLog();
    EXPECT_TRUE(stillRunning()) << playerLog();
}

// After a game over the keys answer again: on the game-over screen the arrow keys move the
// highlight (down from RESTART to MENU below it, up back to RESTART) and Enter presses
// RESTART; in the run that follows, J lifts the character again (should that run end too
// before a lift is seen, it is restarted).
TEST_F(ZQScreensEndToEndTest, AfterAGameOverTheKeysAnswerAgain) {
    startAtTheMenu();
    ASSERT_TRUE(clickUntil(kPlayButton, kPlayColor, [&] { return buttonShows(kPauseButton, kPauseColor); }))
        << playerLog();
    // The run ends by itself: the second fall into the gap.
    ASSERT_TRUE(waitFor([&] { return logCount("[ZQPScreenScene] game over") == 1; }, 120s)) << playerLog();
    ASSERT_TRUE(waitUntilShown(kRestartButton, kRestartColor)) << playerLog();

    // The first direction key lights RESTART and moves on down to MENU.
    ASSERT_TRUE(tapKeyUntil("Down", [&] { return buttonShows(kGameOverMenuButton, selectedColor(kMenuColor)); }))
        << "Down did not highlight MENU: " << playerLog();
    ASSERT_TRUE(tapKeyUntil("Up", [&] { return buttonShows(kRestartButton, selectedColor(kRestartColor)); }))
        << "Up did not highlight RESTART: " << playerLog();
    // PAUSE stands beside the game-over screen, not under it: the screen is waited for to go.
    EXPECT_TRUE(tapKeyUntil("Return", [&] {
        return !buttonShows(kRestartButton, selectedColor(kRestartColor)) && buttonShows(kPauseButton, kPauseColor);
    })) << "Enter did not press RESTART: " << playerLog();
    ZQPixelExtent standing;
    EXPECT_TRUE(pressUntil(
        keyInput("j"), [&] { return !restartWhenTheRunIsOver() && standsStill(kCharacterColor, standing); },
        [&] { return risenAbove(kCharacterColor, standing); }, 10s))
        << "J did not lift the character after the restart";
    EXPECT_TRUE(stillRunning()) << playerLog();
}

// HELP's WEB button hands the sample's web address to the desktop's opener (here a stand-in
// on the player's PATH that writes down what it was given, so no browser starts), and the
// player stays on its screen.
TEST_F(ZQScreensEndToEndTest, TheWebButtonOpensItsAddressInTheBrowser) {
    pathPrefix = game.path() + "/bin";
    std::filesystem::create_directories(pathPrefix);
    const std::string opened = game.path() + "/opened";
    const std::string opener = pathPrefix + "/xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << opened << ".part'\nmv '" << opened << ".part' '"
                          << opened << "'\n";
    ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
    startAtTheMenu();
    ASSERT_TRUE(clickUntil(kHelpButton, kHelpColor, [&] { return buttonShows(kWebLinkButton, kWebLinkColor); }))
        << playerLog();

    ASSERT_TRUE(clickUntil(kWebLinkButton, kWebLinkColor, [&] { return std::filesystem::exists(opened); }))
        << "nothing was opened: " << playerLog();
    std::ifstream in(opened);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              std::string(kWebLinkAddress) + "\n");
    EXPECT_TRUE(buttonShows(kBackButton, kBackColor)) << "the player left its screen";
    EXPECT_TRUE(stillRunning()) << playerLog();
}

}  // namespace
