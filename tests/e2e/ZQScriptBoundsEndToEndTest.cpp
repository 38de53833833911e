// The script host's bounds in the real player (under a private Xvfb): the sample game's
// menu scene awaits a promise, which settles, and at a press of the right mouse button runs
// an endless loop, which the watchdog stops with a line naming the component; the menu then
// still answers, and SIGTERM ends the player with its progress saved.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameScripts.h"

namespace {

using namespace std::chrono_literals;

class ZQScriptBoundsEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    bool logged(const std::string& text) const { return playerLog().find(text) != std::string::npos; }
};

TEST_F(ZQScriptBoundsEndToEndTest, PromisesSettleARunawayScriptIsStoppedAndThePlayerGoesOn) {
    using namespace zqsample;
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
    ASSERT_TRUE(waitFor([&] { return logged(kWaiterSettledLog); }, 30s)) << playerLog();
    const std::string stopped = std::string("JS Error [scene: ") + kScriptSceneName + ", component: " + kWaiterName;
    EXPECT_FALSE(logged(kWaiterLoopLog)) << "the loop runs only when asked for";
    ASSERT_TRUE(holdUntil(waiterButton(), [&] { return logged(kWaiterLoopLog); }, 30s)) << playerLog();
    ASSERT_TRUE(waitFor([&] { return logged(stopped) && logged("] - script ran too long"); }, 30s)) << playerLog();

    // The menu answers after the stop: HELP opens the second screen.
    ASSERT_TRUE(clickUntil(kHelpButton, kHelpColor, [&] { return buttonShows(kBackButton, kBackColor); }))
        << "the menu no longer answers";

    ::kill(player, SIGTERM);
    EXPECT_EQ(waitForExit(20s), 0) << playerLog();
    EXPECT_TRUE(logged("[ZQPSettingsController] - save complete")) << playerLog();
}

}  // namespace
