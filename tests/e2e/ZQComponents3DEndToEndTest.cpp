// The visual components in the sample game's physics world, in the real player (a real
// window under a private Xvfb): the sweeping crate leaves a green trail that stays shorter
// than its sweep (it fades), and the lap board's label counts the crossings, its digits
// changing on screen as the log counts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/e2e/ZQXScreen.h"
#include "tools/sample_game/ZQSampleGameComponents3D.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

namespace {

using namespace std::chrono_literals;
using Pixel = zqtest::Rgba;

// The physics world's camera: 12 model units in front of the origin, looking at it.
constexpr ZQWorldCamera kPhysicsCamera{0.0f, 0.0f, 12.0f, 0.0f};

// The trail is the only thing drawn green; its fading edge blends into the background.
bool isTrail(const Pixel& p) { return p.g > p.r + 40 && p.g > p.b + 40; }
bool isCrate(const Pixel& p) {
    const zqsample::Color c = zqsample::kTrailCrateColor;
    return std::abs(p.r - c.r) <= 16 && std::abs(p.g - c.g) <= 16 && std::abs(p.b - c.b) <= 16;
}
bool isLabel(const Pixel& p) {
    const zqsample::Color c = zqsample::kLapLabelColor;
    return std::abs(p.r - c.r) <= 24 && std::abs(p.g - c.g) <= 24 && std::abs(p.b - c.b) <= 24;
}

class ZQComponents3DEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    zqtest::XScreenShot shot(const char* name = nullptr) {
        zqtest::XScreenShot picture;
        EXPECT_TRUE(picture.take(windowArea()));
        if (name) picture.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/" + name + ".png");
        return picture;
    }
    // Which pixels of the window's top left quarter are the label's.
    std::vector<bool> labelMask(const zqtest::XScreenShot& picture) const {
        std::vector<bool> mask;
        for (int y = window.y; y < window.y + window.height / 2; ++y)
            for (int x = window.x; x < window.x + window.width / 2; ++x) mask.push_back(isLabel(picture.pixel(x, y)));
        return mask;
    }
    std::string log() {
        std::ifstream in(game.path() + "/player.err");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool logged(const std::string& text) { return log().find(text) != std::string::npos; }
};

TEST_F(ZQComponents3DEndToEndTest, TheCratesTrailFadesBehindItAndTheLabelCountsItsCrossings) {
    using namespace zqsample;
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 30s)) << log();
    ASSERT_TRUE(waitFor([&] { return buttonShows(kPhysicsButton, kPhysicsColor); }, 30s))
        << "the menu's PHYSICS button never showed";
    click(kPhysicsButton);

    // The label shows its first count once the crate has crossed the middle.
    ASSERT_TRUE(waitFor([&] { return logged("JS Log: laps 1"); }, 30s)) << log();
    zqtest::XScreenShot first = shot("components3d-first");
    ASSERT_TRUE(waitFor([&] { return extentOf(first = shot(), isLabel).count > 0; }, 10s))
        << "the lap label never showed";
    const ZQPixelExtent label = extentOf(first, isLabel);
    EXPECT_LT(label.maxX, window.x + window.width / 2) << "the label is not in the top left";
    EXPECT_LT(label.maxY, window.y + window.height / 2) << "the label is not in the top left";

    // The trail: behind the crate, at its height, longer than the crate is wide, and always
    // much shorter than the sweep, since what it leaves fades within half a second. The
    // sweep's width on the screen is where the physics world's camera sees its two ends:
    // looks at the crate would see it only as far out as a busy machine's few looks caught it.
    const int sweep = seenBy(kPhysicsCamera, kTrailSweep, kTrailCrateY, 0.0f).first -
                      seenBy(kPhysicsCamera, -kTrailSweep, kTrailCrateY, 0.0f).first;
    int trailShots = 0;
    const size_t crossings = logCount("JS Log: laps ");
    for (int i = 0; playerRuns() && (trailShots < 3 || logCount("JS Log: laps ") < crossings + 2); ++i) {
        const zqtest::XScreenShot picture = shot(i == 10 ? "components3d-trail" : nullptr);
        const ZQPixelExtent crate = extentOf(picture, isCrate);
        const ZQPixelExtent trail = extentOf(picture, isTrail);
        EXPECT_LT(trail.width(), sweep * 3 / 4) << "the trail does not fade";
        if (crate.count > 0 && trail.count > 0) {
            EXPECT_LE(trail.minY, crate.maxY) << "the trail is not at the crate's height";
            EXPECT_GE(trail.maxY, crate.minY) << "the trail is not at the crate's height";
            if (trail.width() > crate.width()) ++trailShots;
        }
        std::this_thread::sleep_for(150ms);
    }
    EXPECT_GE(trailShots, 3) << "no trail longer than the crate followed it";

    // The next crossings change the label's digits.
    const std::vector<bool> before = labelMask(first);
    EXPECT_TRUE(waitFor([&] { return logged("JS Log: laps 3"); }, 20s)) << log();
    EXPECT_TRUE(waitFor([&] { return labelMask(shot()) != before; }, 10s)) << "the label's digits never changed";
    shot("components3d-later");
    EXPECT_TRUE(playerRuns());
}

}  // namespace
