// The runner world's controls and the menu's extras in the real player (a real window under
// a private Xvfb, driven with xdotool), over three starts of the player.
//
// First start, no coins: the menu's lock button stays locked when pressed, and the game's
// not-enough-currency text shows in a message box; HELLO's script
// logs its line; in the runner world a swipe up and a held HOP lift the character, a drag
// to the left on the joystick pad holds it back behind the scroll, the run ends in the gap,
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
    // A box shows its colour near its top left corner, away from its text.
    bool shows(const Box& box, Color color) {
        return showsColor(pixelAt(box.x - box.width * 0.45f, box.y + box.height * 0.4f), color);
    }
    bool waitUntilShown(const Box& box, Color color, const char* name) {
        if (waitFor([&] { return shows(box, color); }, 30s)) return true;
        saveScreen(name);
        return false;
    }
    void saveScreen(const char* name) {
        zqtest::XScreenShot shot;
        if (shot.take(windowArea())) shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/" + name + ".png");
    }
    void xdotool(const std::string& arguments) { std::system(("xdotool " + arguments).c_str()); }
    std::string at(float designX, float designY) {
        const auto [x, y] = window.toScreen(designX, designY);
        return std::to_string(x) + " " + std::to_string(y);
    }
    // A quick upward stroke over the area: well past the swipe distance, well within its time.
    // The player times a swipe as it reads the stroke, and a busy machine could hand it the
    // stroke's steps over frames further apart than that time: the stroke is made while the
    // player is held, so that it reads it whole once it runs on.
    void swipeUp(const Box& area) {
        const float from = area.y - area.height * 0.3f, to = area.y + area.height * 0.4f;
        std::string stroke = "mousemove " + at(area.x, from) + " mousedown 1";
        for (int step = 1; step <= 4; ++step) stroke += " mousemove " + at(area.x, from + (to - from) * step / 4.0f);
        ::kill(player, SIGSTOP);
        xdotool(stroke + " mouseup 1");
        ::kill(player, SIGCONT);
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
    // Tries the control until the character shows lifted, starting from where it runs: a
    // try may fall between two looks at the screen, and a busy machine looks less often. A
    // run that ended meanwhile (the second fall into the gap) is started again.
    bool lifts(const ZQInput& control) {
        Rows standing;
        return pressUntil(control, [&] { return !restartWhenTheRunIsOver() && !(standing = characterRows()).empty(); },
                          [&] { return risenAbove(standing); }, 10s);
    }
    // Holds the joystick pad dragged to the left, and jumps, until the character shows in the
    // air, wholly above where it ran and at least half its width left of it: steered back, it
    // falls behind the steady scroll. (On the ground it would run at the frame's left edge,
    // behind the pad.) It starts from the ground: seen at the same place in two looks.
    bool padHoldsBack() {
        using zqsample::kCharacterColor;
        using zqsample::kJoystickPad;
        const int half = static_cast<int>(zqsample::kCharacter.width * window.scale() / 2);
        const ZQInput padAndJump{[&] {
                                     xdotool("mousemove " + at(kJoystickPad.x, kJoystickPad.y) + " mousedown 1 mousemove " +
                                             at(kJoystickPad.x - kJoystickPad.width * 0.45f, kJoystickPad.y) +
                                             " keydown j sleep 0.3 keyup j");
                                 },
                                 [&] { xdotool("mouseup 1"); }, {}};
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
    EXPECT_TRUE(shows(kLockButton, kLockedColor)) << "the bonus world starts locked";
    click(kLockButton);
    EXPECT_TRUE(closeMessageBox(20s)) << "no not-enough-currency text: " << read("player.err");
    // Where the box stood is drawn again at the player's next frame, which may not have come yet.
    EXPECT_TRUE(waitUntilShown(kLockButton, kLockedColor, "hud-lock-after-box")) << "no coins, no unlock";

    click(kHelloButton);
    EXPECT_TRUE(waitFor([&] { return logged(kHelloLogLine); }, 10s)) << read("player.err");

    click(kPlayButton);
    ASSERT_TRUE(waitUntilShown(kSwipeArea, kSwipeColor, "hud-controls-missing")) << read("player.err");
    EXPECT_TRUE(shows(kHopButton, kHopColor));
    EXPECT_TRUE(lifts({[&] { swipeUp(kSwipeArea); }, [] {}, {}})) << "a swipe up did not lift the character";
    saveScreen("hud-swipe");
    EXPECT_TRUE(lifts({[&] { xdotool("mousemove " + at(kHopButton.x, kHopButton.y) + " mousedown 1"); },
                       [&] { xdotool("mouseup 1"); }, {}}))
        << "the held HOP switch did not lift the character";
    EXPECT_TRUE(padHoldsBack()) << "a drag on the joystick pad did not steer the character";
    saveScreen("hud-joystick");

    // The gap ends the run (the second fall: the first costs a life): the observer opens the
    // game-over screen, RESTART runs again. (A run may have ended while the controls were
    // tried, and been started again: the game-over screen is waited for, not a count.)
    const auto gameOverShows = [&] { return shows(kGameOverPanel, kGameOverColor); };
    EXPECT_TRUE(waitUntilShown(kGameOverPanel, kGameOverColor, "hud-game-over-missing")) << read("player.err");
    EXPECT_TRUE(logged("[ZQPScreenScene] game over")) << read("player.err");
    EXPECT_TRUE(logged("[ZQPObjectEventObserver] Got Game OVER in observer")) << read("player.err");
    const size_t gameOvers = logCount("[ZQPScreenScene] game over");
    click(kRestartButton);
    // PAUSE stands beside the game-over screen, not under it: the screen is waited for to go.
    EXPECT_TRUE(waitFor([&] { return !gameOverShows() && shows(kPauseButton, kPauseColor); }, 30s))
        << "RESTART did not run again: " << read("player.err");
    // The second run ends as the first did; MENU leaves the world for the menu.
    EXPECT_TRUE(waitUntilShown(kGameOverPanel, kGameOverColor, "hud-second-game-over-missing")) << read("player.err");
    EXPECT_EQ(logCount("[ZQPScreenScene] game over"), gameOvers + 1) << read("player.err");
    EXPECT_TRUE(shows(kGameOverMenuButton, kMenuColor));
    click(kGameOverMenuButton);
    EXPECT_TRUE(waitUntilShown(kPlayButton, kPlayColor, "hud-game-over-menu-missing")) << read("player.err");
    EXPECT_FALSE(shows(kGameOverPanel, kGameOverColor));
    ::kill(player, SIGTERM);
    ASSERT_EQ(waitForExit(20s), 0) << read("player.err");

    // Second start: the run's coins pay for the lock and a shield.
    ASSERT_NO_FATAL_FAILURE(startAtMenu("hud-second-menu-missing"));
    const std::optional<std::string> selected = stored("ZQP_selectedCharacter");
    click(kLockButton);
    EXPECT_TRUE(waitUntilShown(kLockButton, kBonusWorldColor, "hud-unlock-missing")) << read("user/UserDefault.xml");
    click(kShopButton);
    ASSERT_TRUE(waitUntilShown(kShopBackButton, kBackColor, "hud-shop-missing")) << read("player.err");
    const int shieldsBefore = shields();
    click(kBuyShieldButton);
    // A purchase is saved at once.
    EXPECT_TRUE(waitFor([&] { return shields() == shieldsBefore + 1; }, 10s)) << read("user/UserDefault.xml");
    click(kShopBackButton);
    ASSERT_TRUE(waitUntilShown(kPlayButton, kPlayColor, "hud-shop-back-missing"));
    ASSERT_NO_FATAL_FAILURE(exitFromMenu());
    const int shieldsBought = shields();
    EXPECT_EQ(shieldsBought, shieldsBefore + 1) << read("user/UserDefault.xml");

    // Third start: lock, inventory and selection as they were left.
    ASSERT_NO_FATAL_FAILURE(startAtMenu("hud-third-menu-missing"));
    EXPECT_TRUE(shows(kLockButton, kBonusWorldColor)) << "the lock closed again";
    click(kShopButton);
    ASSERT_TRUE(waitUntilShown(kShopBackButton, kBackColor, "hud-third-shop-missing"));
    EXPECT_FALSE(shows(kUnlockButton, kUnlockColor)) << "the free runner is no longer selected";
    EXPECT_EQ(stored("ZQP_selectedCharacter"), selected);
    click(kShopBackButton);
    ASSERT_TRUE(waitUntilShown(kPlayButton, kPlayColor, "hud-third-back-missing"));
    ASSERT_NO_FATAL_FAILURE(exitFromMenu());
    EXPECT_EQ(shields(), shieldsBought) << "the shields were lost";
}

}  // namespace
