// The sample game's main menu shows a 3D model beside its buttons in the real player (a
// real window under a private Xvfb): a lit box, its faces in different shades of its
// colour, seen through the menu's own camera, which its script finds and logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/e2e/ZQXScreen.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameMenuModel.h"

namespace {

using namespace std::chrono_literals;
using namespace zqsample;

class ZQMenuModelEndToEndTest : public ZQSampleGamePlayerTest {};

TEST_F(ZQMenuModelEndToEndTest, TheMenuShowsALitBoxBesideItsButtons) {
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
    ASSERT_TRUE(waitFor([&] { return buttonShows(kPlayButton, kPlayColor); }, 30s)) << playerLog();
    ASSERT_TRUE(waitFor([&] { return playerLog().find(std::string(kMenuModelLog) + " true 1") != std::string::npos; }, 30s))
        << playerLog();

    // The box's pixels around its place, told from the menu behind it: faces in different
    // shades (the one turned to the light is of the box's blue, one turned away is dark).
    // The script's line is written in an update whose frame may not be on the screen yet: the
    // box is looked for until it shows.
    const float reach = kMenuModel.width * 0.75f;
    const auto [left, top] = window.toScreen(kMenuModel.x - reach, kMenuModel.y + reach);
    const auto [right, bottom] = window.toScreen(kMenuModel.x + reach, kMenuModel.y - reach);
    const float scale = window.scale();
    const int boxSize = static_cast<int>(0.5f * kMenuModel.width * kMenuModel.height * scale * scale);
    zqtest::XScreenShot shot;
    int boxPixels = 0, litPixels = 0, darkest = 765, brightest = 0;
    EXPECT_TRUE(waitFor([&] {
        if (!shot.take(windowArea())) return false;
        boxPixels = litPixels = brightest = 0;
        darkest = 765;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const zqtest::Rgba p = shot.pixel(x, y);
                if (showsColor(p, kMenuBackground, 20)) continue;
                ++boxPixels;
                litPixels += p.b > p.g && p.g > p.r && p.b > 200;
                darkest = std::min(darkest, p.r + p.g + p.b);
                brightest = std::max(brightest, p.r + p.g + p.b);
            }
        return boxPixels > boxSize;
    }, 10s)) << boxPixels << " pixels of the box";
    shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/menu-model.png");
    EXPECT_GT(litPixels, 0) << "no face of the box's blue";
    EXPECT_GT(brightest - darkest, 120) << "one shade only: not lit as a solid";
}

}  // namespace
