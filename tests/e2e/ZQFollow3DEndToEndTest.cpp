// Copies following the actor of the sample game's 3D world in the real player (under a
// private Xvfb): three cyan copies stand one behind the other beside the track behind
// the actor, and the milestone's distance component logs once the path has reached it; on
// the other side a row of lime copies takes its sizes from an animation curve, and the sun,
// keyed along the run, carries the disc a game hung under it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/e2e/ZQXScreen.h"
#include "tools/sample_game/ZQSampleGameFollow3D.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

namespace {
namespace follow3d_e2e {

using namespace std::chrono_literals;
using namespace zqsample;

// The world camera: 3 model units above and 8 behind the actor, pitched down.
constexpr ZQWorldCamera kWorldCamera{0.0f, 3.0f, 8.0f, -20.556f};

// The copies' sunlit cyan: far more blue and green than red.
bool cyan(const zqtest::Rgba& p) { return p.b - p.r > 50 && p.g - p.r > 40; }
// The growers' sunlit lime: far more green than blue, and more than red (the pillars' green
// has too much blue, the actor's yellow too much red).
bool lime(const zqtest::Rgba& p) { return p.g - p.r > 40 && p.g - p.b > 120; }

class ZQFollow3DEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    // The screen pixel where the world camera sees a point given in model units relative
    // to the actor.
    std::pair<int, int> seen(float x, float y, float z) const { return seenBy(kWorldCamera, x, y, z); }
    // Whether the sunlit top of copy `index` shows where it should stand: "Space" x index
    // behind the actor, beside the track.
    bool copyShows(const zqtest::XScreenShot& shot, int index) const {
        const auto [x, y] = seen(kFollowerSide, kFollowerLift + kFollowerHalfSize,
                                 kFollowerSpace * static_cast<float>(index));
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (!cyan(shot.pixel(x + dx, y + dy))) return false;
        return true;
    }
    // Whether the pixels around the point (model units from the actor) are all of a kind.
    bool around(const zqtest::XScreenShot& shot, float x, float y, float z,
                const std::function<bool(const zqtest::Rgba&)>& kind) const {
        const auto [px, py] = seen(x, y, z);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!kind(shot.pixel(px + dx, py + dy))) return false;
        return true;
    }
    // Whether grower `index` shows at its curve's size: the sunlit top of its box, out
    // towards its far side, where the top of a box of the original's size (or of the one
    // ahead) would not be.
    bool growerShows(const zqtest::XScreenShot& shot, int index) const {
        const float half = kGrowerHalfSizes[index];
        return around(shot, kGrowerSide + 0.6f * half, kGrowerLift + half, kFollowerSpace * static_cast<float>(index),
                      lime);
    }
    bool growersShow(const zqtest::XScreenShot& shot) const {
        return growerShows(shot, 1) && growerShows(shot, 2) && growerShows(shot, 3);
    }
    static bool sunDisc(const zqtest::Rgba& p) { return showsColor(p, kSunDiscColor); }
    bool sunDiscShows(const zqtest::XScreenShot& shot) const {
        return around(shot, kSunDiscX, kSunDiscY, kSunDiscZ, sunDisc);
    }
};

TEST_F(ZQFollow3DEndToEndTest, CopiesStandBehindTheActorAndTheMilestoneLogsOnce) {
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
    ASSERT_TRUE(waitFor([&] { return buttonShows(kWorldButton, kWorldColor); }, 30s)) << playerLog();
    click(kWorldButton);

    // Once the actor has run a few model units, each copy behind it stands Space further
    // back, beside the track.
    zqtest::XScreenShot shot;
    ASSERT_TRUE(waitFor([&] {
        return shot.take() && copyShows(shot, 1) && copyShows(shot, 2) && copyShows(shot, 3);
    }, 30s)) << "the copies never stood behind the actor: " << playerLog();
    shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/followers.png");
    // A second later the actor has run on some 2.5 model units: the copies keep up with it.
    const auto later = std::chrono::steady_clock::now() + 1s;
    waitFor([&] { return std::chrono::steady_clock::now() > later; }, 5s);
    zqtest::XScreenShot next;
    EXPECT_TRUE(waitFor([&] { return next.take() && copyShows(next, 1) && copyShows(next, 2) && copyShows(next, 3); },
                        30s))
        << "the copies fell behind: " << playerLog();

    ASSERT_TRUE(waitFor([&] { return playerLog().find(kMilestoneLog) != std::string::npos; }, 30s)) << playerLog();
    // Another while on: the milestone fires only once.
    const auto end = std::chrono::steady_clock::now() + 2s;
    waitFor([&] { return std::chrono::steady_clock::now() > end; }, 5s);
    const std::string log = playerLog();
    EXPECT_EQ(log.find(kMilestoneLog), log.rfind(kMilestoneLog)) << log;
}

// The sun carries the disc hung under its model, high over the track ahead of the actor:
// it shows there at the start, and after the actor has run on past the milestone it covers
// the same pixels (left where it was made, it would have come nearer: lower and larger).
// The lime row's copies stand at the sizes the curve gives them by their index.
TEST_F(ZQFollow3DEndToEndTest, TheSunCarriesItsDiscAndACurveSizesTheLimeRow) {
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 30s)) << playerLog();
    ASSERT_TRUE(waitFor([&] { return buttonShows(kWorldButton, kWorldColor); }, 30s)) << playerLog();
    click(kWorldButton);

    zqtest::XScreenShot shot;
    ZQPixelExtent disc;
    ASSERT_TRUE(waitFor([&] { return shot.take() && sunDiscShows(shot) && (disc = extentOf(shot, sunDisc)).count; }, 30s))
        << "no sun disc: " << playerLog();
    ASSERT_TRUE(waitFor([&] { return shot.take() && growersShow(shot); }, 30s)) << "no growers: " << playerLog();
    shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/sun-disc-and-growers.png");

    ASSERT_TRUE(waitFor([&] { return playerLog().find(kMilestoneLog) != std::string::npos; }, 30s)) << playerLog();
    // Every frame drawn from here on is one the actor has run on in: the disc covers the
    // pixels it covered at the start, and the growers keep their sizes.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    zqtest::XScreenShot later;
    ZQPixelExtent discLater;
    EXPECT_TRUE(waitFor([&] {
        if (!later.take()) return false;
        discLater = extentOf(later, sunDisc);
        return near(discLater.minX, disc.minX) && near(discLater.maxX, disc.maxX) && near(discLater.minY, disc.minY) &&
               near(discLater.maxY, disc.maxY) && growersShow(later);
    }, 30s)) << "the disc stayed behind (it covers " << discLater.minX << ".." << discLater.maxX << " by "
             << discLater.minY << ".." << discLater.maxY << ", at the start " << disc.minX << ".." << disc.maxX
             << " by " << disc.minY << ".." << disc.maxY << "), or the growers lost their sizes: " << playerLog();
    later.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/sun-disc-and-growers-later.png");
}

}  // namespace follow3d_e2e
}  // namespace
