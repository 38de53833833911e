// What the sample game's 3D world actor carries and meets, in the real player (a real
// window under a private Xvfb): the cargo that a linker component hung on the actor rides
// along beside it while the world moves on; the HUD's LIFT control button, through a "UI
// Button" component, raises the block beside the actor; and the markers of the second and
// third sections' level paths stand on their tracks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/e2e/ZQXScreen.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameWorldItems.h"

namespace {

using namespace std::chrono_literals;
using namespace zqsample;

class ZQWorldItemsEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    bool logged(const std::string& text) const { return playerLog().find(text) != std::string::npos; }
    // Whether the text was logged after the first line holding `after`.
    bool loggedAfter(const std::string& after, const std::string& text) const {
        const std::string log = playerLog();
        const size_t from = log.find(after);
        return from != std::string::npos && log.find(text, from) != std::string::npos;
    }
    // Where the window shows pixels of the colour now; an empty extent when the screen
    // cannot be read.
    ZQPixelExtent seen(Color color) {
        zqtest::XScreenShot shot;
        if (!shot.take(windowArea())) return {};
        return extentOf(shot, [color](const zqtest::Rgba& p) { return showsColor(p, color, 24); });
    }
    int centreY(const ZQPixelExtent& e) const { return (e.minY + e.maxY) / 2; }
    void enterWorld() {
        startPlayer();
        ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
        ASSERT_TRUE(waitFor([&] { return buttonShows(kPlayButton, kPlayColor); }, 30s)) << playerLog();
        click(kWorldButton);
        ASSERT_TRUE(waitFor([&] { return buttonShows(kLiftButton, kLiftColor); }, 30s)) << playerLog();
    }
};

TEST_F(ZQWorldItemsEndToEndTest, TheCargoRidesAlongTheLiftButtonRaisesTheBlockAndMarkersStandOnTheTrack) {
    enterWorld();
    const int middleX = window.toScreen(kDesignWidth / 2, 0).first;

    // Hung on the actor where it was made, ahead on its left; still there once the path has
    // passed the first section (the world moved on by a whole section meanwhile).
    ASSERT_TRUE(waitFor([&] { return logged(kCargoLog); }, 30s)) << playerLog();
    ZQPixelExtent cargo;
    ASSERT_TRUE(waitFor([&] { return (cargo = seen(kCargoColor)).count > 0; }, 10s)) << playerLog();
    EXPECT_LT(cargo.centreX(), middleX);

    // Each section's marker is in the middle of its own track: 20 model units a section,
    // the track kTrackDepth below the path. The markers ahead show only until the world has
    // run past them: they are looked at as soon as the second section's has joined.
    ASSERT_TRUE(waitFor([&] { return logged(std::string(kTrackMarkerLog) + " Section 2 0.0 -1.5 -30.0"); }, 30s))
        << playerLog();
    ZQPixelExtent markers;
    ASSERT_TRUE(waitFor([&] { return (markers = seen(kTrackMarkerColor)).count > 0; }, 10s)) << "no track marker";
    EXPECT_LE(std::abs(markers.centreX() - middleX), 12) << "on the track down the middle";

    ASSERT_TRUE(waitFor([&] { return loggedAfter(kCargoLog, "Sector Advanced"); }, 60s)) << playerLog();
    const ZQPixelExtent carried = seen(kCargoColor);
    EXPECT_GT(carried.count, 0);
    EXPECT_LE(std::abs(carried.centreX() - cargo.centreX()), 12);
    EXPECT_LE(std::abs(centreY(carried) - centreY(cargo)), 12);

    // Left of the actor; one press of LIFT raises it.
    ZQPixelExtent block;
    ASSERT_TRUE(waitFor([&] { return (block = seen(kLiftBlockColor)).count > 0; }, 10s)) << playerLog();
    EXPECT_LT(block.centreX(), middleX);
    ASSERT_TRUE(clickUntil(kLiftButton, kLiftColor, [&] { return logged(std::string(kLiftLog) + " 1"); }))
        << playerLog();
    ZQPixelExtent raised;
    EXPECT_TRUE(waitFor([&] { return (raised = seen(kLiftBlockColor)).count > 0 && centreY(raised) < centreY(block) - 15; },
                        5s))
        << "block at " << centreY(block) << ", then at " << centreY(raised);

    // The third section's marker joined with its section, before the path passed the first.
    EXPECT_TRUE(logged(std::string(kTrackMarkerLog) + " Section 3 0.0 -1.5 -50.0")) << playerLog();
}

}  // namespace
