// The runner world's controls and the menu's extras in the real player (a real window under
// a private Xvfb, driven with xdotool), over three starts of the player.
//
// First start, no coins: the menu's lock button stays locked when pressed, and the game's
// not-enough-currency text shows in a message box; HELLO's script logs its line; in the
// runner world a swipe up lifts the character until a swipe down, HOP until it is pressed
// again, a drag to the left on the joystick pad with the jump key held lifts it and holds it
// back behind the scroll, the run ends in the gap,
// the game-over screen opens and RESTART starts the run again; that run ends the same way,
// and the game-over screen's MENU leads back to the menu.
// Second start, with the first run's coins: the lock button unlocks, and the shop sells a
// shield: one more is held. Third start: the lock is still open, the shields still held and
// the free runner still the selected character.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/e2e/ZQXScreen.h"
#include "tools/sample_game/ZQSampleGameHud.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameShop.h"

namespace {

using namespace std::chrono_literals;
using zqsample::Box;
using zqsample::Color;

// The rows of the window (screen rows grow downwards) that show the colour; empty: none.
struct Rows {
    int top = INT_MAX, bottom = INT_MIN;
    bool empty() const { return top > bottom; }
};

class ZQHudEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    bool waitUntilShown(const Box& box, Color color, const char* name) {
        if (waitFor([&] { return boxShows(box, color); }, 30s)) return true;
        saveScreen(name);
        return false;
    }
    void saveScreen(const char* name) {
        zqtest::XScreenShot shot;
        if (shot.take(windowArea())) shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/" + name + ".png");
    }
    std::pair<int, int> at(float designX, float designY) const { return window.toScreen(designX, designY); }
    // A quick upward stroke over the area (or a downward one): well past the swipe distance,
    // well within its time. The player times a swipe as it reads the stroke, and a busy
    // machine could hand it the stroke's steps over frames further apart than that time: the
    // stroke is made while the player is held, so that it reads it whole once it runs on.
    ZQInput swipe(const Box& area, bool up) {
        const float low = area.y - area.height * 0.3f, high = area.y + area.height * 0.4f;
        const float from = up ? low : high, to = up ? high : low;
        std::vector<std::pair<int, int>> stroke;
        for (int step = 0; step <= 4; ++step) stroke.push_back(at(area.x, from + (to - from) * step / 4.0f));
        return whileThePlayerIsHeld(strokeInput(stroke));
    }
    Rows characterRows() {
        zqtest::XScreenShot shot;
        Rows rows;
        if (!shot.take(windowArea())) return rows;
        for (int y = window.y; y < window.y + window.height; y += 2)
            for (int x = window.x; x < window.x + window.width; x += 2)
                if (showsColor(shot.pixel(x, y), zqsample::kCharacterColor)) {
                    rows.top = std::min(rows.top, y);
                    rows.bottom = std::max(rows.bottom, y);
                }
        return rows;
    }
    // Whether the character shows at least half its height above where it stood.
    bool risenAbove(const Rows& standing) {
        const Rows now = characterRows();
        const int half = static_cast<int>(zqsample::kCharacter.height * window.scale() / 2);
        return !now.empty() && now.bottom < standing.bottom - half;
    }
    // Presses the control, once the character runs on the ground, until it shows lifted, and
    // the one that ends the lift until it runs where it ran before (or, let down over the gap,
    // its run has ended): a lift lasts until it is ended, so that a look finds it however late
    // it comes. A run that ended meanwhile (the second fall into the gap) is started again
    // first.
    bool lifts(const ZQInput& control, const ZQInput& end) {
        Rows standing;
        const auto runsOnTheGround = [&] {
            if (restartWhenTheRunIsOver() || (standing = characterRows()).empty()) return false;
            const Rows again = characterRows();
            return again.top == standing.top && again.bottom == standing.bottom;
        };
        if (!pressUntil(control, runsOnTheGround, [&] { return risenAbove(standing); }, 10s))
            return false;
        return holdUntil(end, [&] {
            const Rows now = characterRows();
            return (!now.empty() && std::abs(now.bottom - standing.bottom) <= 2) ||
                   boxShows(zqsample::kGameOverPanel, zqsample::kGameOverColor);
        }, 10s);
    }
    // Holds the joystick pad dragged to the left, and the jump key, until the character shows
    // in the air, wholly above where it ran and at least half its width left of it: steered
    // back, it falls behind the steady scroll. (On the ground it would run at the frame's left
    // edge, behind the pad.) It starts from the ground: seen at the same place in two looks.
    bool padHoldsBack() {
        using zqsample::kCharacterColor;
        using zqsample::kJoystickPad;
        const int half = static_cast<int>(zqsample::kCharacter.width * window.scale() / 2);
        const ZQInput padAndJump =
            together(dragInput(at(kJoystickPad.x, kJoystickPad.y),
                               at(kJoystickPad.x - kJoystickPad.width * 0.45f, kJoystickPad.y)),
                     keyInput("j"));
        ZQPixelExtent running;
        return pressUntil(padAndJump, [&] { return !restartWhenTheRunIsOver() && standsStill(kCharacterColor, running); },
                          [&] {
                              const ZQPixelExtent now = shownExtent(kCharacterColor);
                              return now.count > 0 && now.maxY < running.minY && now.maxX < running.maxX - half;
                          },
                          30s);
    }
    std::string read(const std::string& file) {
        std::ifstream in(game.path() + "/" + file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool logged(const std::string& text) { return logCount(text) > 0; }
    // The value the store keeps under the key, as written.
    std::optional<std::string> stored(const std::string& keyPattern) {
        std::smatch found;
        const std::string store = read("user/UserDefault.xml");
        if (!std::regex_search(store, found, std::regex("key=\"" + keyPattern + "\" value=\"([^\"]*)\"")))
            return std::nullopt;
        return found[1].str();
    }
    // The shields held, as the store keeps the game's one kind of powerup held:
    // "ZQP_Inventory_0" = "<powerup id>:<count>"; none without it.
    int shields() {
        const std::optional<std::string> entry = stored("ZQP_Inventory_0");
        const size_t colon = entry ? entry->find(':') : std::string::npos;
        return colon == std::string::npos ? 0 : std::atoi(entry->c_str() + colon + 1);
    }
    void startAtMenu(const char* name) {
        startPlayer();
        ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << read("player.err");
        ASSERT_TRUE(waitUntilShown(zqsample::kPlayButton, zqsample::kPlayColor, name)) << read("player.err");
    }
    void exitFromMenu() {
        click(zqsample::kExitButton);
        ASSERT_EQ(waitForExit(20s), 0) << read("player.err");
    }
};

TEST_F(ZQHudEndToEndTest, ControlsMoveTheCharacterAndTheShopKeepsWhatTheCoinsBought) {
    using namespace zqsample;
    ASSERT_NO_FATAL_FAILURE(startAtMenu("hud-menu-missing"));
    EXPECT_TRUE(boxShows(kLockButton, kLockedColor)) << "the bonus world starts locked";
    EXPECT_TRUE(clickUntil(kLockButton, kLockedColor, [&] { return !messageBoxWindow().empty(); }))
        << "no not-enough-currency text: " << read("player.err");
    EXPECT_TRUE(closeMessageBox(20s)) << read("player.err");
    // Where the box stood is drawn again at the player's next frame, which may not have come yet.
    EXPECT_TRUE(waitUntilShown(kLockButton, kLockedColor, "hud-lock-after-box")) << "no coins, no unlock";

    EXPECT_TRUE(clickUntil(kHelloButton, kHelloColor, [&] { return logged(kHelloLogLine); })) << read("player.err");

    ASSERT_TRUE(clickUntil(kPlayButton, kPlayColor, [&] { return boxShows(kSwipeArea, kSwipeColor); }))
        << read("player.err");
    EXPECT_TRUE(boxShows(kHopButton, kHopColor));
    EXPECT_TRUE(lifts(swipe(kSwipeArea, true), swipe(kSwipeArea, false)))
        << "a swipe up did not lift the character, or a swipe down did not bring it back";
    saveScreen("hud-swipe");
    EXPECT_TRUE(lifts(clickInput(kHopButton), clickInput(kHopButton)))
        << "HOP did not lift the character, or did not let it down when pressed again";
    EXPECT_TRUE(padHoldsBack()) << "a drag on the joystick pad did not steer the character";
    saveScreen("hud-joystick");

    // The gap ends the run (the second fall: the first costs a life): the observer opens the
    // game-over screen, RESTART runs again. (A run may have ended while the controls were
    // tried, and been started again: the game-over screen is waited for, not a count.)
    const auto gameOverShows = [&] { return boxShows(kGameOverPanel, kGameOverColor); };
    EXPECT_TRUE(waitUntilShown(kGameOverPanel, kGameOverColor, "hud-game-over-missing")) << read("player.err");
    EXPECT_TRUE(logged("[ZQPScreenScene] game over")) << read("player.err");
    EXPECT_TRUE(logged("[ZQPObjectEventObserver] Got Game OVER in observer")) << read("player.err");
    const size_t gameOvers = logCount("[ZQPScreenScene] game over");
    // PAUSE stands beside the game-over screen, not under it: the screen is waited for to go.
    EXPECT_TRUE(clickUntil(kRestartButton, kRestartColor,
                           [&] { return !gameOverShows() && boxShows(kPauseButton, kPauseColor); }))
        << "RESTART did not run again: " << read("player.err");
    // The second run ends as the first did; MENU leaves the world for the menu.
    EXPECT_TRUE(waitUntilShown(kGameOverPanel, kGameOverColor, "hud-second-game-over-missing")) << read("player.err");
    EXPECT_EQ(logCount("[ZQPScreenScene] game over"), gameOvers + 1) << read("player.err");
    EXPECT_TRUE(clickUntil(kGameOverMenuButton, kMenuColor, [&] { return boxShows(kPlayButton, kPlayColor); }))
        << read("player.err");
    EXPECT_FALSE(boxShows(kGameOverPanel, kGameOverColor));
    ::kill(player, SIGTERM);
    ASSERT_EQ(waitForExit(20s), 0) << read("player.err");

    // Second start: the run's coins pay for the lock and a shield.
    ASSERT_NO_FATAL_FAILURE(startAtMenu("hud-second-menu-missing"));
    const std::optional<std::string> selected = stored("ZQP_selectedCharacter");
    EXPECT_TRUE(clickUntil(kLockButton, kLockedColor, [&] { return boxShows(kLockButton, kBonusWorldColor); }))
        << read("user/UserDefault.xml");
    ASSERT_TRUE(clickUntil(kShopButton, kShopColor, [&] { return boxShows(kShopBackButton, kBackColor); }))
        << read("player.err");
    const int shieldsBefore = shields();
    // A purchase is saved at once.
    EXPECT_TRUE(clickUntil(kBuyShieldButton, kBuyShieldColor, [&] { return shields() == shieldsBefore + 1; }))
        << read("user/UserDefault.xml");
    ASSERT_TRUE(clickUntil(kShopBackButton, kBackColor, [&] { return boxShows(kPlayButton, kPlayColor); }));
    ASSERT_NO_FATAL_FAILURE(exitFromMenu());
    const int shieldsBought = shields();
    EXPECT_EQ(shieldsBought, shieldsBefore + 1) << read("user/UserDefault.xml");

    // Third start: lock, inventory and selection as they were left.
    ASSERT_NO_FATAL_FAILURE(startAtMenu("hud-third-menu-missing"));
    EXPECT_TRUE(boxShows(kLockButton, kBonusWorldColor)) << "the lock closed again";
    ASSERT_TRUE(clickUntil(kShopButton, kShopColor, [&] { return boxShows(kShopBackButton, kBackColor); }));
    EXPECT_FALSE(boxShows(kUnlockButton, kUnlockColor)) << "the free runner is no longer selected";
    EXPECT_EQ(stored("ZQP_selectedCharacter"), selected);
    ASSERT_TRUE(clickUntil(kShopBackButton, kBackColor, [&] { return boxShows(kPlayButton, kPlayColor); }));
    ASSERT_NO_FATAL_FAILURE(exitFromMenu());
    EXPECT_EQ(shields(), shieldsBought) << "the shields were lost";
}

}  // namespace
