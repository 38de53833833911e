// Every place of the sample game leads back to the menu, in the real player: each world
// pauses with its PAUSE button and with Escape, Escape on the pause screen plays on, and
// the pause screen's MENU leads back to the menu; the screens opened from the menu go back
// with their BACK button and with Escape. Quick clicks made while the player is busy act
// once, on the screen they were aimed at.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tools/sample_game/ZQSampleGameAnim3D.h"
#include "tools/sample_game/ZQSampleGameEffects.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameShop.h"

namespace {

using namespace std::chrono_literals;
using namespace zqsample;

class ZQWayBackTest : public ZQSampleGamePlayerTest {
protected:
    void startAtTheMenu() {
        startPlayer();
        ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
        ASSERT_TRUE(shows(kPlayButton, kPlayColor)) << playerLog();
    }
    bool shows(const Box& box, Color color, ZQWaitSite site = {}) {
        return waitFor([&] { return buttonShows(box, color); }, 30s, site);
    }
    size_t menuEntries() const { return logCount("Screen On Enter: Menu"); }
};

// A world reached from a menu button (and that button's colour), and where its PAUSE button
// stands.
struct WorldPlace {
    const char* name;
    Box enter;
    Color enterColor;
    Box pause;
};

// A failing case names its world rather than printing its bytes.
void PrintTo(const WorldPlace& world, std::ostream* out) { *out << world.name; }

class ZQWorldWayBackTest : public ZQWayBackTest, public ::testing::WithParamInterface<WorldPlace> {};

// The runner world's run has no gap to end it: it would end by itself on a machine slower
// over the presses than the run is long.
TEST_P(ZQWorldWayBackTest, PausesWithEscapeAndItsButtonAndItsMenuLeadsBack) {
    const WorldPlace& world = GetParam();
    ASSERT_NO_FATAL_FAILURE(writeSampleGame("--endless-runner"));
    startAtTheMenu();
    ASSERT_EQ(menuEntries(), 1u) << playerLog();
    const auto paused = [&] { return buttonShows(kResumeButton, kResumeColor); };
    const auto playing = [&] { return buttonShows(world.pause, kPauseColor) && !paused(); };
    ASSERT_TRUE(clickUntil(world.enter, world.enterColor, playing))
        << "the world's PAUSE never showed: " << playerLog();

    ASSERT_TRUE(tapKeyUntil("Escape", paused)) << "Escape did not pause: " << playerLog();
    EXPECT_TRUE(buttonShows(kMenuButton, kMenuColor)) << "the pause screen has no MENU";
    ASSERT_TRUE(tapKeyUntil("Escape", playing)) << "Escape did not go back to play: " << playerLog();

    ASSERT_TRUE(clickUntil(world.pause, kPauseColor, paused)) << "PAUSE did not pause: " << playerLog();
    ASSERT_TRUE(clickUntil(kMenuButton, kMenuColor, [&] { return buttonShows(kPlayButton, kPlayColor); }))
        << "MENU did not lead back: " << playerLog();
    EXPECT_TRUE(waitFor([&] { return menuEntries() == 2u; }, 10s)) << playerLog();
    // The menu answers as before: the world opens again.
    EXPECT_TRUE(clickUntil(world.enter, world.enterColor, playing)) << "the world did not open again: " << playerLog();
    EXPECT_TRUE(runsOnFor(1s)) << playerLog();
}

INSTANTIATE_TEST_SUITE_P(Places, ZQWorldWayBackTest,
                         ::testing::Values(WorldPlace{"Play", kPlayButton, kPlayColor, kPauseButton},
                                           WorldPlace{"World", kWorldButton, kWorldColor, kPauseButton},
                                           WorldPlace{"Effects", kEffectsButton, kEffectsColor, kFxPauseButton},
                                           WorldPlace{"Physics", kPhysicsButton, kPhysicsColor, kPauseButton},
                                           WorldPlace{"Anim", kAnimButton, kAnimColor, kPauseButton}),
                         [](const ::testing::TestParamInfo<WorldPlace>& info) { return std::string(info.param.name); });

// A screen opened from the menu (by a button of that colour), and its way back.
struct MenuScreen {
    const char* name;
    Box enter;
    Color enterColor;
    Box back;
    Color backColor;
};

void PrintTo(const MenuScreen& screen, std::ostream* out) { *out << screen.name; }

class ZQScreenWayBackTest : public ZQWayBackTest, public ::testing::WithParamInterface<MenuScreen> {};

TEST_P(ZQScreenWayBackTest, ItsBackButtonAndEscapeLeadBack) {
    const MenuScreen& screen = GetParam();
    startAtTheMenu();
    const auto atTheMenu = [&] { return buttonShows(kPlayButton, kPlayColor); };
    for (const char* way : {"Escape", "BACK"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(clickUntil(screen.enter, screen.enterColor,
                               [&] { return buttonShows(screen.back, screen.backColor); }))
            << playerLog();
        if (std::string(way) == "Escape") ASSERT_TRUE(tapKeyUntil("Escape", atTheMenu)) << playerLog();
        else ASSERT_TRUE(clickUntil(screen.back, screen.backColor, atTheMenu)) << playerLog();
        EXPECT_FALSE(buttonShows(screen.back, screen.backColor));
    }
}

INSTANTIATE_TEST_SUITE_P(Places, ZQScreenWayBackTest,
                         ::testing::Values(MenuScreen{"Help", kHelpButton, kHelpColor, kBackButton, kBackColor},
                                           MenuScreen{"Shop", kShopButton, kShopColor, kShopBackButton, kBackColor}),
                         [](const ::testing::TestParamInfo<MenuScreen>& info) { return std::string(info.param.name); });

// Four clicks on HELP made while the player could not draw (held by a signal, as a busy
// machine holds it): every one was aimed at the menu, so HELP acts once and the second
// screen stays, however the player's frames fall once it runs on. The player is held only
// once it has taken a key made with the menu on the screen: before, it may not yet have
// heard from the window system that the menu's frame is shown, and would take every click
// for one aimed at the picture before the menu.
TEST_F(ZQWayBackTest, ClicksMadeBeforeTheNextScreenShowsActOnce) {
    startAtTheMenu();
    // Down moves the highlight, which no screen passes over: its press is never made again
    // (the clicks' own lines of presses passed over may come while it is awaited).
    ZQInput down = keyTap("Down");
    down.againWhenPassedOver = false;
    const size_t highlightsBefore = logCount("hlight button");
    ASSERT_TRUE(holdUntil(down, [&] { return logCount("hlight button") > highlightsBefore; }, 30s)) << playerLog();
    const size_t highlights = logCount("hlight button");
    ASSERT_TRUE(holdUntil(whileThePlayerIsHeld(clickBurst(kHelpButton, 4, 40)),
                          [&] { return buttonShows(kBackButton, kBackColor); }, 30s))
        << playerLog();
    // A key made after every click reaches the player after them: once it has moved the
    // highlight, every click has been handled.
    ASSERT_TRUE(holdUntil(down, [&] { return logCount("hlight button") > highlights; }, 30s)) << playerLog();
    EXPECT_TRUE(buttonShows(kBackButton, kBackColor)) << "a click went through to the second screen";
    EXPECT_EQ(logCount("Screen On Enter: Second"), 1u) << playerLog();
    EXPECT_EQ(menuEntries(), 1u) << playerLog();
}

}  // namespace
