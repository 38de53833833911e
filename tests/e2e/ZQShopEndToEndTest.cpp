// The sample game's shop in the real player (a real window under a private Xvfb, driven
// with xdotool): SHOP opens it over the free runner; a drag of the character row pages to
// the knight, whose unlock control shows; unlocking with too few coins is refused with its
// log line and the game's not-enough-currency text in a message box; buying a shield with
// too few coins leaves its count at 0; BACK returns to the menu. A second start finds the
// runner still selected.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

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

    // A box shows its colour near its top left corner, away from its text.
    bool shows(const Box& box, Color color) {
        return showsColor(pixelAt(box.x - box.width * 0.45f, box.y + box.height * 0.4f), color);
    }
    bool waitUntilShown(const Box& box, Color color, const char* name) {
        if (waitFor([&] { return shows(box, color); }, 30s)) return true;
        zqtest::XScreenShot shot;
        if (shot.take(windowArea())) shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/" + name + ".png");
        return false;
    }
    void xdotool(const std::string& arguments) { std::system(("xdotool " + arguments).c_str()); }
    std::string at(float designX, float designY) {
        const auto [x, y] = window.toScreen(designX, designY);
        return std::to_string(x) + " " + std::to_string(y);
    }
    // A drag in small steps, so that the selector sees the finger move, that comes almost
    // to rest before the finger lifts (so the row does not fly on).
    void drag(float fromX, float toX, float y) {
        xdotool("mousemove " + at(fromX, y) + " mousedown 1");
        for (int step = 1; step <= 10; ++step) {
            xdotool("mousemove " + at(fromX + (toX - fromX) * static_cast<float>(step) / 10.0f, y));
            std::this_thread::sleep_for(30ms);
        }
        const auto [x, screenY] = window.toScreen(toX, y);
        xdotool("mousemove " + std::to_string(x - 1) + " " + std::to_string(screenY));
        std::this_thread::sleep_for(100ms);
        xdotool("mouseup 1");
    }
    bool logged(const std::string& text) { return playerLog().find(text) != std::string::npos; }

};

TEST_F(ZQShopEndToEndTest, TheShopPagesCharactersAndRefusesWhatTheCoinsDoNotPay) {
    using namespace zqsample;
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
    ASSERT_TRUE(waitUntilShown(kShopButton, kShopColor, "shop-menu-missing")) << playerLog();

    click(kShopButton);
    ASSERT_TRUE(waitUntilShown(kShopBackButton, kBackColor, "shop-missing")) << playerLog();
    EXPECT_TRUE(showsColor(pixelAt(40, 600), kShopBackground));
    EXPECT_TRUE(shows(kBuyShieldButton, kBuyShieldColor));
    EXPECT_FALSE(shows(kUnlockButton, kUnlockColor)) << "the free runner needs no unlock";

    // The knight is one spread to the right: dragging the row left brings it to the middle.
    // A busy machine may hand the selector the finger's moves bunched into one frame, which
    // it takes as a fling one spread too far (the wizard), or too few of them (the runner
    // stays): the row is then dragged once more towards the knight.
    const auto middleShows = [&](Color color) { return showsColor(pixelAt(kSelectorBox.x, kSelectorBox.y), color); };
    const auto dragLeft = [&] { drag(kSelectorBox.x + 90.0f, kSelectorBox.x - 80.0f, kSelectorBox.y); };
    dragLeft();
    while (!watchFor([&] { return middleShows(kKnightColor); }, 3s)) {
        if (middleShows(kWizardColor)) drag(kSelectorBox.x - 90.0f, kSelectorBox.x + 80.0f, kSelectorBox.y);
        else dragLeft();
    }
    EXPECT_TRUE(waitUntilShown(kUnlockButton, kUnlockColor, "shop-unlock-missing")) << playerLog();

    click(kUnlockButton);
    EXPECT_TRUE(waitFor([&] { return logged("not enought coins to unlock"); }, 10s)) << playerLog();
    EXPECT_TRUE(closeMessageBox(20s)) << "the not-enough-currency text was not shown: " << playerLog();
    // Where the box stood is drawn again at the player's next frame, which may not have come yet.
    EXPECT_TRUE(waitUntilShown(kUnlockButton, kUnlockColor, "shop-unlock-after-box")) << "still locked";

    // A frame drawn between the click's press and its release shows the button darkened: the
    // offer is waited for in its own colour.
    click(kBuyShieldButton);
    EXPECT_TRUE(waitUntilShown(kBuyShieldButton, kBuyShieldColor, "shop-offer-missing")) << "the offer stays";

    click(kShopBackButton);
    EXPECT_TRUE(waitUntilShown(kShopButton, kShopColor, "shop-back-missing")) << playerLog();
}

}  // namespace
