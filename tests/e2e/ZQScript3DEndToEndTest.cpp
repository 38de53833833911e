// The 3D world's own script in the real player (under a private Xvfb): entered from the
// menu, the world runs its script, which reaches the scene, its entities and its camera
// and logs what it found: the actor by name, the pillars, a clone moved beside the path,
// the actor's place on the screen, the level section it runs in and what a ray along a
// row of pillars met. Its looks script tints the box beside the actor red for a second
// whenever the actor passes a pillar, and fades one of the far pillars out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/e2e/ZQXScreen.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/ChildProcess.h"
#include "tests/engine/support/XvfbServer.h"
#include "tools/sample_game/ZQSampleGameClip.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameLooksScripts.h"
#include "tools/sample_game/ZQSampleGameWorldScript.h"

namespace {

using namespace std::chrono_literals;

class ZQScript3DEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    // The first log line holding the text, or "".
    std::string logLine(const std::string& text) {
        std::istringstream log(playerLog());
        for (std::string line; std::getline(log, line);)
            if (line.find(text) != std::string::npos) return line;
        return "";
    }
    // Starts the player and enters the 3D world from the menu, whose script then runs.
    void enterWorld() {
        startPlayer();
        ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
        ASSERT_TRUE(waitFor([&] { return buttonShows(zqsample::kWorldButton, zqsample::kWorldColor); }, 30s)) << playerLog();
        click(zqsample::kWorldButton);
    }
};

TEST_F(ZQScript3DEndToEndTest, TheWorldsScriptReachesItsEntitiesAndCamera) {
    ASSERT_NO_FATAL_FAILURE(enterWorld());
    ASSERT_TRUE(waitFor([&] { return !logLine(zqsample::kWorldScriptLog).empty(); }, 30s)) << playerLog();
    const std::string line = logLine(zqsample::kWorldScriptLog);
    // The actor found by its asset's name (an actor), the pillars placed so far, a clone
    // moved to x 2, the first section, the actor's place on the screen, and the pillars
    // of the right-hand row that the ray along it met, the first section's first.
    std::smatch found;
    ASSERT_TRUE(std::regex_search(line, found,
                                  std::regex("runner Runner true pillars (\\d+) clone true 2 level Section 1 "
                                             "screen (-?\\d+) (-?\\d+) hits (\\d+) First Pillar")))
        << line;
    EXPECT_GT(std::stoi(found[1]), 0) << line;
    EXPECT_GT(std::stoi(found[4]), 0) << line;
    // The camera keeps the actor on the screen.
    const int x = std::stoi(found[2]), y = std::stoi(found[3]);
    EXPECT_TRUE(x > 0 && x < zqsample::kDesignWidth && y > 0 && y < zqsample::kDesignHeight) << line;
    // The script ran without an error.
    EXPECT_EQ(playerLog().find(std::string("component: ") + zqsample::kWorldScriptName), std::string::npos) << playerLog();
}

// The same script then turns up the red lamp beside the actor through its "Point Light"
// object and asks the physics world about the space around the showcase.
TEST_F(ZQScript3DEndToEndTest, TheWorldsScriptTurnsUpALampAndQueriesThePhysicsWorld) {
    ASSERT_NO_FATAL_FAILURE(enterWorld());
    ASSERT_TRUE(waitFor([&] { return !logLine(zqsample::kWorldLightsLog).empty(); }, 30s)) << playerLog();
    const std::string line = logLine(zqsample::kWorldLightsLog);
    // The lamp's own red (0..1 per channel) at the new intensity; nothing high in the sky;
    // the ray through the ground meets no component's body or sensor; the world's own pace.
    EXPECT_NE(line.find("lamp 1 0 0 2 sky false ray 0 0 warp 1"), std::string::npos) << line;
    EXPECT_EQ(playerLog().find(std::string("component: ") + zqsample::kWorldScriptName), std::string::npos) << playerLog();
}

// The world's script plays the dancer's clip on its sub-scene; a second later the clip is
// still playing and its time has moved on.
TEST_F(ZQScript3DEndToEndTest, TheWorldsScriptPlaysAClip) {
    ASSERT_NO_FATAL_FAILURE(enterWorld());
    const std::string later = std::string(zqsample::kWorldClipLog) + " " + zqsample::kWaveClipName + " elapsed";
    ASSERT_TRUE(waitFor([&] { return !logLine(later).empty(); }, 30s)) << playerLog();
    const std::string started = std::string(zqsample::kWorldClipLog) + " " + zqsample::kWaveClipName + " " +
                                std::to_string(static_cast<int>(zqsample::kWaveClipSeconds)) + " playing";
    EXPECT_NE(logLine(started).find("playing true"), std::string::npos) << playerLog();
    EXPECT_NE(logLine(later).find("elapsed true playing true clips 1"), std::string::npos) << logLine(later);
    EXPECT_EQ(playerLog().find(std::string("component: ") + zqsample::kWorldScriptName), std::string::npos) << playerLog();
}

// Red without green or blue, lit or shaded, as nothing in the world is but the tinted box:
// the red lamp's glow on the pale ground keeps the ground's green, the background has blue.
bool tintedRed(const zqtest::Rgba& pixel) { return pixel.r > 45 && pixel.g < 20 && pixel.b < 20; }

// Passing a pillar, the actor's box turns red (on the right, where the box stands), and a
// second later it is back to its own colour.
TEST_F(ZQScript3DEndToEndTest, TheBoxTurnsRedForASecondWhenTheActorPassesAPillar) {
    ASSERT_NO_FATAL_FAILURE(enterWorld());
    zqtest::XScreenShot shot;
    ZQPixelExtent red;
    const bool tinted = waitFor([&] { return shot.take(windowArea()) && (red = extentOf(shot, tintedRed)).count > 200; }, 40s);
    shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/world-tinted.png");
    ASSERT_TRUE(tinted) << playerLog();
    const auto [middleX, middleY] = window.toScreen(zqsample::kDesignWidth / 2, zqsample::kDesignHeight / 2);
    EXPECT_GT(red.minX, middleX) << "the red is right of the actor, where the box stands";
    EXPECT_NE(playerLog().find(zqsample::kWorldTintLog), std::string::npos) << playerLog();
    EXPECT_TRUE(waitFor([&] { return shot.take(windowArea()) && extentOf(shot, tintedRed).count == 0; }, 10s))
        << "the box stayed red";
    EXPECT_EQ(playerLog().find(std::string("component: ") + zqsample::kWorldLooksName), std::string::npos)
        << playerLog();
}

// The first section's two far pillars stand left and right of the path in a colour of
// their own; once the left one has faded out only the right one shows it.
TEST_F(ZQScript3DEndToEndTest, AFarPillarFadesOut) {
    ASSERT_NO_FATAL_FAILURE(enterWorld());
    ASSERT_TRUE(waitFor([&] { return playerLog().find(zqsample::kWorldFadeLog) != std::string::npos; }, 30s))
        << playerLog();
    const auto [middleX, middleY] = window.toScreen(zqsample::kDesignWidth / 2, zqsample::kDesignHeight / 2);
    zqtest::XScreenShot shot;
    ZQPixelExtent far;
    const bool onlyRight = waitFor([&] {
        if (!shot.take(windowArea())) return false;
        far = extentOf(shot, [](const zqtest::Rgba& pixel) { return showsColor(pixel, zqsample::kFirstPillarColor); });
        return far.count > 0 && far.minX > middleX;
    }, 20s);
    shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/world-faded.png");
    EXPECT_TRUE(onlyRight) << "far pillar colour from x " << far.minX << " to " << far.maxX << ", middle " << middleX;
}

}  // namespace
