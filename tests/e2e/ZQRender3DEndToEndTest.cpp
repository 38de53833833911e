// The sample game's 3D world drawn lit in the real player (a real window under a private
// Xvfb): the box the actor carries along is brighter on its sunlit top than on its shaded
// front, its shadow darkens the ground beside it, the red lamp tints the ground near it,
// and the level path's track shows below the actor. The player logs that it made the
// shadow map's depth texture and compiled its material programs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "tools/sample_game/ZQSampleGameScene3D.h"

namespace {

using namespace std::chrono_literals;
using namespace zqsample;

// The world camera: 3 model units above and 8 behind the actor, pitched down so that the
// actor shows in the middle of the picture; a 60 degree view.
constexpr float kCameraY = 150.0f, kCameraZ = 400.0f, kPitchDegrees = -20.556f, kFieldOfView = 60.0f;

int litBrightness(const zqtest::Rgba& p) { return p.r + p.g + p.b; }

std::string describeLit(const zqtest::Rgba& p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

class ZQRender3DEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    // The screen pixel where the world camera sees a point given in model units relative
    // to the actor.
    std::pair<int, int> seen(float x, float y, float z) const {
        const float a = kPitchDegrees * 3.14159265f / 180.0f;
        const float dx = x * 50.0f, dy = y * 50.0f - kCameraY, dz = z * 50.0f - kCameraZ;
        const float up = dy * std::cos(a) + dz * std::sin(a);
        const float ahead = dy * std::sin(a) - dz * std::cos(a);
        const float t = std::tan(kFieldOfView * 3.14159265f / 360.0f);
        const float ndcX = dx / (ahead * t * (kDesignWidth / kDesignHeight)), ndcY = up / (ahead * t);
        return window.toScreen((ndcX + 1.0f) / 2.0f * kDesignWidth, (ndcY + 1.0f) / 2.0f * kDesignHeight);
    }
    zqtest::Rgba at(const zqtest::XScreenShot& shot, float x, float y, float z) const {
        const auto [sx, sy] = seen(x, y, z);
        return shot.pixel(sx, sy);
    }
    // What the picture shows wrong of the lit world; empty when all is as expected.
    std::string litWorldFaults(const zqtest::XScreenShot& shot) const {
        std::string faults;
        const zqtest::Rgba top = at(shot, kLitBoxX, 2.0f, kLitBoxZ);
        const zqtest::Rgba front = at(shot, kLitBoxX, 1.0f, kLitBoxZ + 1.0f);
        if (litBrightness(top) <= litBrightness(front) + 60 || litBrightness(top) <= 200)
            faults += "box top " + describeLit(top) + " not brighter than its front " + describeLit(front) + "; ";

        const zqtest::Rgba shadow = at(shot, kLitBoxX - 1.5f, 0.0f, kLitBoxZ);
        const zqtest::Rgba litGround = at(shot, kLitGroundX + 2.0f, 0.0f, -1.0f);
        if (litBrightness(shadow) + 60 >= litBrightness(litGround))
            faults += "shadow " + describeLit(shadow) + " not darker than lit ground " + describeLit(litGround) + "; ";

        // The red glow around the point under the lamp (the nearest half of the window's
        // width around it, within the window).
        const auto [lampX, lampY] = seen(kLitLampX, 0.0f, kLitLampZ);
        int reddest = -255;
        for (int y = std::max(window.y, lampY - 60); y < std::min(window.y + window.height, lampY + 60); ++y)
            for (int x = std::max(window.x, lampX - 120); x < std::min(window.x + window.width, lampX + 120); ++x)
                reddest = std::max(reddest, shot.pixel(x, y).r - shot.pixel(x, y).g);
        if (reddest <= 30) faults += "no red near the lamp; ";

        const zqtest::Rgba trackPixel = at(shot, 1.2f, kTrackDepth, -3.0f);
        if (litBrightness(trackPixel) <= kWorldBackground.r + kWorldBackground.g + kWorldBackground.b + 120)
            faults += "track " + describeLit(trackPixel) + " too dark; ";
        return faults;
    }
};


TEST_F(ZQRender3DEndToEndTest, TheWorldIsDrawnLitAndShadowedWithItsTrack) {
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
    ASSERT_TRUE(waitFor([&] { return buttonShows(kPlayButton, kPlayColor); }, 30s)) << playerLog();
    click(kWorldButton);
    // The lit box's material program is built when the world opens.
    ASSERT_TRUE(waitFor([&] { return playerLog().find("Compiling Shader for: MaterialDefault") != std::string::npos; },
                        30s))
        << playerLog();
    // The world moves past the camera (pillars go by in front of the box), so one picture
    // may hide a probe: the checks must all hold together in some picture within the time.
    zqtest::XScreenShot shot;
    std::string faults = "no picture";
    waitFor([&] {
        if (!shot.take(windowArea())) return false;
        faults = litWorldFaults(shot);
        return faults.empty();
    }, 30s);
    shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/lit-world.png");
    EXPECT_EQ(faults, "") << playerLog();

    const std::string log = playerLog();
    EXPECT_NE(log.find("init depth texture: 2048 2048"), std::string::npos) << log;
    EXPECT_NE(log.find("Compiling Shader for: Ground"), std::string::npos) << log;
}

}  // namespace
