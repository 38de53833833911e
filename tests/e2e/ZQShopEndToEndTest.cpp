// The sample game's shop in the real player (a real window under a private Xvfb, driven
// with xdotool): SHOP opens it over the free runner; a drag of the character row pages to
// the knight, whose unlock control shows; unlocking with too few coins is refused with its
// log line and the game's not-enough-currency text in a message box; buying a shield with
// too few coins leaves its count at 0; BACK returns to the menu.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/e2e/ZQXScreen.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/ChildProcess.h"
#include "tests/engine/support/XvfbServer.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameShop.h"

namespace {

using namespace std::chrono_literals;
using zqsample::Box;
using zqsample::Color;

class ZQShopEndToEndTest : public ZQSampleGamePlayerTest {
protected:

    bool waitUntilShown(const Box& box, Color color, const char* name) {
        if (waitFor([&] { return boxShows(box, color); }, 30s)) return true;
        zqtest::XScreenShot shot;
        if (shot.take(windowArea())) shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/" + name + ".png");
        return false;
    }
    bool logged(const std::string& text) { return playerLog().find(text) != std::string::npos; }
};

TEST_F(ZQShopEndToEndTest, TheShopPagesCharactersAndRefusesWhatTheCoinsDoNotPay) {
    using namespace zqsample;
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
    ASSERT_TRUE(waitUntilShown(kShopButton, kShopColor, "shop-menu-missing")) << playerLog();

    ASSERT_TRUE(clickUntil(kShopButton, kShopColor, [&] { return boxShows(kShopBackButton, kBackColor); }))
        << playerLog();
    EXPECT_TRUE(showsColor(pixelAt(40, 600), kShopBackground));
    EXPECT_TRUE(boxShows(kBuyShieldButton, kBuyShieldColor));
    EXPECT_FALSE(boxShows(kUnlockButton, kUnlockColor)) << "the free runner needs no unlock";

    // The knight is one spread to the right: dragging the row left by about a spread brings
    // it to the middle. The pointer rests there until the knight shows in the middle, and
    // only then lets go: the row comes to rest on the knight, however the player's frames
    // fall over the drag.
    const auto middleShows = [&](Color color) { return showsColor(pixelAt(kSelectorBox.x, kSelectorBox.y), color); };
    EXPECT_TRUE(holdUntil(dragInput(window.toScreen(kSelectorBox.x + 90.0f, kSelectorBox.y),
                                    window.toScreen(kSelectorBox.x - 80.0f, kSelectorBox.y)),
                          [&] { return middleShows(kKnightColor); }, 30s))
        << playerLog();
    EXPECT_TRUE(waitUntilShown(kUnlockButton, kUnlockColor, "shop-unlock-missing")) << playerLog();

    EXPECT_TRUE(clickUntil(kUnlockButton, kUnlockColor, [&] { return logged("not enought coins to unlock"); }))
        << playerLog();
    EXPECT_TRUE(closeMessageBox(20s)) << "the not-enough-currency text was not shown: " << playerLog();
    // Where the box stood is drawn again at the player's next frame, which may not have come yet.
    EXPECT_TRUE(waitUntilShown(kUnlockButton, kUnlockColor, "shop-unlock-after-box")) << "still locked";

    // A shield is refused for want of coins, which shows in nothing but its count: BUY and then
    // BACK are clicked, and once the menu shows (the player takes the clicks in their order)
    // BUY has been handled, and no shield is held (a purchase is saved at once).
    EXPECT_TRUE(pressUntil(together(clickInput(kBuyShieldButton), clickInput(kShopBackButton)),
                           [&] { return boxShows(kBuyShieldButton, kBuyShieldColor); },
                           [&] { return boxShows(kShopButton, kShopColor); }, 30s))
        << playerLog();
    std::ifstream store(game.path() + "/user/UserDefault.xml");
    const std::string stored((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored.find("ZQP_Inventory_0"), std::string::npos) << "a shield was sold without coins: " << stored;
}

}  // namespace
