// Copies following the actor of the sample game's 3D world in the real player (under a
// private Xvfb): three cyan copies stand one behind the other beside the track behind
// the actor, and the milestone's distance component logs once the path has reached it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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
    // A second later the actor has run on some 2.5 model units: the copies kept up with it.
    const auto later = std::chrono::steady_clock::now() + 1s;
    waitFor([&] { return std::chrono::steady_clock::now() > later; }, 5s);
    zqtest::XScreenShot next;
    ASSERT_TRUE(next.take());
    EXPECT_TRUE(copyShows(next, 1) && copyShows(next, 2) && copyShows(next, 3)) << "the copies fell behind";

    ASSERT_TRUE(waitFor([&] { return playerLog().find(kMilestoneLog) != std::string::npos; }, 30s)) << playerLog();
    // Another while on: the milestone fires only once.
    const auto end = std::chrono::steady_clock::now() + 2s;
    waitFor([&] { return std::chrono::steady_clock::now() > end; }, 5s);
    const std::string log = playerLog();
    EXPECT_EQ(log.find(kMilestoneLog), log.rfind(kMilestoneLog)) << log;
}

}  // namespace follow3d_e2e
}  // namespace
