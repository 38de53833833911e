// The sample game's physics world in the real player (a real window under a private Xvfb):
// the falling crate passes the sensor, lands (its script line) and rests on the floor; the
// doomed crate lands and is removed without harm; the timer spawns crates; the hinged arm
// swings; the arrow key pushes its crate to the right. The arm's motor, switched on by a
// script, lifts it above its hinge, which a swing under gravity alone never does. Pushed
// off the floor, the key crate is put back at its start by a script.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/e2e/ZQXScreen.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/ChildProcess.h"
#include "tests/engine/support/XvfbServer.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameLooksScripts.h"
#include "tools/sample_game/ZQSampleGamePhysics3D.h"

namespace {

using namespace std::chrono_literals;
using zqsample::Box;
using zqsample::Color;

constexpr int kTolerance = 16;

bool near(const zqtest::Rgba& pixel, Color color) {
    return std::abs(pixel.r - color.r) <= kTolerance && std::abs(pixel.g - color.g) <= kTolerance &&
           std::abs(pixel.b - color.b) <= kTolerance;
}

using Extent = ZQPixelExtent;

class ZQPhysicsEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    zqtest::XScreenShot shot(const char* name = nullptr) {
        zqtest::XScreenShot picture;
        EXPECT_TRUE(picture.take(windowArea()));
        if (name) picture.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/" + name + ".png");
        return picture;
    }
    // Where a colour shows in a shot: its pixel count and the box around them.
    Extent extentOf(const zqtest::XScreenShot& picture, Color color) const {
        return ZQSampleGamePlayerTest::extentOf(picture, [&](const zqtest::Rgba& pixel) { return near(pixel, color); });
    }
    // Whether the colour's pixels differ between two looks a moment apart: a busy machine
    // may draw no frame in that moment, so a caller waits for it.
    bool movesBetweenTwoLooks(Color color) {
        const Extent before = extentOf(shot(), color);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return before.count > 0 && !(extentOf(shot(), color) == before);
    }
    std::string log() {
        std::ifstream in(game.path() + "/player.err");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Starts the player and goes from its menu into the physics world.
    void openPhysicsWorld() {
        using namespace zqsample;
        startPlayer();
        ASSERT_TRUE(waitFor([&] { return findWindow(); }, 30s)) << log();
        ASSERT_TRUE(waitFor([&] { return buttonShows(kPhysicsButton, kPhysicsColor, kTolerance); }, 30s))
            << "the menu's PHYSICS button never showed";
        click(kPhysicsButton);
    }
};

TEST_F(ZQPhysicsEndToEndTest, CratesFallRestVanishSpawnAndMoveByKeyAndTheArmSwings) {
    using namespace zqsample;
    ASSERT_NO_FATAL_FAILURE(openPhysicsWorld());

    // The crate falls four units through the sensor: about a second.
    const bool collided = waitFor([&] { return logCount("JS Log: crate collide true") >= 1; }, 30s);
    if (!collided) shot("physics-no-collide");
    ASSERT_TRUE(collided) << log();
    EXPECT_GE(logCount("JS Log: sensor collide true"), 1u);
    EXPECT_TRUE(waitFor([&] { return logCount("JS Log: doomed collide true") >= 1; }, 10s));

    // At rest on the floor: its lowest pixels meet the floor's highest, and it stays there
    // from one look to the next, half a second later. However long the machine takes to
    // get there, a crate that never rests keeps the test waiting until CTest ends it.
    zqtest::XScreenShot rested;
    const bool rests = waitFor([&] {
        rested = shot();
        const Extent crate = extentOf(rested, kCrateColor), floor = extentOf(rested, kFloorColor);
        if (crate.count == 0 || floor.count == 0 || std::abs(crate.maxY - floor.minY) > 4) return false;
        std::this_thread::sleep_for(500ms);
        return extentOf(shot(), kCrateColor) == crate;
    }, 10s);
    rested.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/physics-rested.png");
    ASSERT_TRUE(rests) << log();

    // The doomed crate is removed half a second after it lands; the player goes on.
    EXPECT_TRUE(waitFor([&] { return extentOf(shot(), kDoomedColor).count == 0; }, 10s));
    EXPECT_TRUE(playerRuns());

    // The timer spawns crates that land in the middle.
    EXPECT_TRUE(waitFor([&] { return logCount("JS Log: spawn true") >= 2; }, 15s));
    EXPECT_TRUE(waitFor([&] { return extentOf(shot(), kSpawnedColor).count > 0; }, 5s));

    // The hinged arm swings: two looks a moment apart differ.
    EXPECT_TRUE(waitFor([&] { return movesBetweenTwoLooks(kArmColor); }, 10s)) << "the arm does not move";

    // Right arrow held: the key crate slides right (only the keys move it).
    const Extent keyBefore = extentOf(shot("physics-before-key"), kKeyCrateColor);
    ASSERT_GT(keyBefore.count, 0);
    EXPECT_TRUE(holdKeyUntil("Right", [&] {
        return extentOf(shot(), kKeyCrateColor).centreX() > keyBefore.centreX() + 10;
    }, 10s)) << "the key crate did not slide right";
    shot("physics-after-key");
    EXPECT_TRUE(playerRuns());
}

// Released level, an arm swinging under gravity alone never rises above its hinge: seeing
// it stand above the post shows the script's motor turning it.
TEST_F(ZQPhysicsEndToEndTest, TheScriptsMotorTurnsTheArmAboveItsHinge) {
    using namespace zqsample;
    ASSERT_NO_FATAL_FAILURE(openPhysicsWorld());

    ASSERT_TRUE(waitFor([&] { return logCount("JS Log: arm motor true 3") >= 1; }, 30s)) << log();
    // The line is written in an update whose frame may not be on the screen yet, nor the
    // world's first: the post is looked for until it shows.
    Extent post;
    ASSERT_TRUE(waitFor([&] {
        post = extentOf(shot(), kPostColor);
        return post.count > 0 && post.maxY > post.minY;
    }, 10s)) << "the post never showed";
    const int postSize = post.maxY - post.minY;
    // More than a post's height above the post's top: well clear of where it starts, level.
    const bool lifted = waitFor([&] { return extentOf(shot(), kArmColor).minY < post.minY - postSize; }, 20s);
    if (!lifted) shot("physics-arm-not-lifted");
    EXPECT_TRUE(lifted) << "the arm never turned above its hinge";

    // And it keeps turning: two looks a moment apart differ.
    EXPECT_TRUE(waitFor([&] { return movesBetweenTwoLooks(kArmColor); }, 10s)) << "the arm stopped";
    EXPECT_TRUE(playerRuns());
}

// Held right, the key crate slides out of the window and off the floor's right end beyond
// it; once it has fallen off, a script moves it back to where it started and stops it there,
// where it shows again, on the floor (the key, still held, pushed it only as it went down).
// Without the move reaching its body, the next step would have it fall on, out of sight for
// good. Let go, the crate rests where it started: within its own width of its start, and no
// further right.
TEST_F(ZQPhysicsEndToEndTest, ACrateThatFallsOffIsPutBackAtItsStart) {
    using namespace zqsample;
    ASSERT_NO_FATAL_FAILURE(openPhysicsWorld());
    Extent start, floor;
    ASSERT_TRUE(waitFor([&] {
        const zqtest::XScreenShot picture = shot();
        start = extentOf(picture, kKeyCrateColor);
        floor = extentOf(picture, kFloorColor);
        return start.count > 0 && floor.count > 0 && std::abs(start.maxY - floor.minY) <= 4;
    }, 30s)) << "the key crate never stood on the floor";

    bool left = false;
    const bool putBack = holdKeyUntil("Right", [&] {
        const Extent crate = extentOf(shot(), kKeyCrateColor);
        left = left || crate.count == 0;
        return left && logCount(kCrateBackLog) >= 1 && crate.count > 0 && std::abs(crate.maxY - floor.minY) <= 4;
    }, 30s);
    if (!putBack) shot("physics-crate-not-put-back");
    ASSERT_TRUE(left) << "the key crate never left the window";
    ASSERT_TRUE(putBack) << log();

    // Let go, it rests on the floor (the same in two looks half a second apart) at its start.
    Extent rest;
    const bool rests = waitFor([&] {
        rest = extentOf(shot(), kKeyCrateColor);
        if (rest.count == 0 || std::abs(rest.maxY - floor.minY) > 4) return false;
        std::this_thread::sleep_for(500ms);
        return extentOf(shot(), kKeyCrateColor) == rest;
    }, 20s);
    if (!rests) shot("physics-crate-not-resting");
    ASSERT_TRUE(rests) << "the crate does not rest on the floor again";
    EXPECT_LE(std::abs(rest.centreX() - start.centreX()), start.width())
        << "the crate rests at " << rest.centreX() << ", its start at " << start.centreX();
    EXPECT_LE(rest.maxX, start.maxX + 2) << "the crate rests further right than its start";
    EXPECT_EQ(log().find(std::string("component: ") + kCrateKeeperName), std::string::npos) << log();
    EXPECT_TRUE(playerRuns());
}

}  // namespace
