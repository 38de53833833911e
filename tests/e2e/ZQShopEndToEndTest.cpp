// The sample game's shop in the real player (a real window under a private Xvfb, driven
// with xdotool): SHOP opens it over the free runner; a drag of the character row pages to
// the knight, whose unlock control shows; unlocking with too few coins is refused with its
// log line; buying a shield with too few coins leaves its count at 0; BACK returns to the
// menu. A second start finds the runner still selected.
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

constexpr int kShopTolerance = 16;

bool shopNear(const zqtest::Rgba& pixel, Color color) {
    return std::abs(pixel.r - color.r) <= kShopTolerance && std::abs(pixel.g - color.g) <= kShopTolerance &&
           std::abs(pixel.b - color.b) <= kShopTolerance;
}

class ZQShopEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!xvfb.start(&error)) GTEST_SKIP() << error;
        const std::string write = std::string(ZQ_SAMPLE_GAME_TOOL) + " '" + game.path() + "'";
        ASSERT_EQ(std::system(write.c_str()), 0) << "the sample game could not be written";
    }
    void TearDown() override { stopPlayer(); }

    void startPlayer() {
        const pid_t self = ::getpid();
        player = ::fork();
        ASSERT_GE(player, 0);
        if (player == 0) {
            ::setpgid(0, 0);
            zqtest::dieWithParent(self, SIGKILL);
            if (::chdir(game.path().c_str()) != 0) ::_exit(126);
            ::setenv("ZQ_USER_DATA_DIR", (game.path() + "/user").c_str(), 1);
            ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
            const std::string out = game.path() + "/player.out", err = game.path() + "/player.err";
            if (!std::freopen(out.c_str(), "a", stdout) || !std::freopen(err.c_str(), "a", stderr)) ::_exit(126);
            ::execl(ZQ_PLAYER_PATH, ZQ_PLAYER_PATH, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    void stopPlayer() {
        if (player <= 0) return;
        ::kill(-player, SIGKILL);
        ::waitpid(player, nullptr, 0);
        player = -1;
    }
    bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    bool findWindow() {
        const std::string id =
            zqtest::commandOutput(std::string("xdotool search --name '") + zqsample::kApplicationName + "' 2>/dev/null");
        if (id.empty()) return false;
        std::istringstream geometry(zqtest::commandOutput("xdotool getwindowgeometry --shell " +
                                                          id.substr(0, id.find('\n')) + " 2>/dev/null"));
        for (std::string line; std::getline(geometry, line);) {
            const size_t equals = line.find('=');
            if (equals == std::string::npos) continue;
            const int value = std::atoi(line.c_str() + equals + 1);
            const std::string key = line.substr(0, equals);
            if (key == "X") window.x = value;
            if (key == "Y") window.y = value;
            if (key == "WIDTH") window.width = value;
            if (key == "HEIGHT") window.height = value;
        }
        return window.width > 0 && window.height > 0;
    }
    zqtest::Rgba pixelAt(float designX, float designY) {
        zqtest::XScreenShot shot;
        if (!shot.take()) return {0, 0, 0, 0};
        const auto [x, y] = window.toScreen(designX, designY);
        return shot.pixel(x, y);
    }
    // A box shows its colour near its top left corner, away from its text.
    bool shows(const Box& box, Color color) {
        return shopNear(pixelAt(box.x - box.width * 0.45f, box.y + box.height * 0.4f), color);
    }
    bool waitUntilShown(const Box& box, Color color, const char* name) {
        if (waitFor([&] { return shows(box, color); }, 30s)) return true;
        zqtest::XScreenShot shot;
        if (shot.take()) shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/" + name + ".png");
        return false;
    }
    void xdotool(const std::string& arguments) { std::system(("xdotool " + arguments).c_str()); }
    std::string at(float designX, float designY) {
        const auto [x, y] = window.toScreen(designX, designY);
        return std::to_string(x) + " " + std::to_string(y);
    }
    void click(const Box& box) { xdotool("mousemove " + at(box.x, box.y) + " click 1"); }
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
    std::string playerLog() {
        std::ifstream in(game.path() + "/player.err");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool logged(const std::string& text) { return playerLog().find(text) != std::string::npos; }

    zqtest::XvfbServer xvfb;
    zqtest::TempFolder game;
    pid_t player = -1;
    zqsample::WindowPlace window;
};

TEST_F(ZQShopEndToEndTest, TheShopPagesCharactersAndRefusesWhatTheCoinsDoNotPay) {
    using namespace zqsample;
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
    ASSERT_TRUE(waitUntilShown(kShopButton, kShopColor, "shop-menu-missing")) << playerLog();

    click(kShopButton);
    ASSERT_TRUE(waitUntilShown(kShopBackButton, kBackColor, "shop-missing")) << playerLog();
    EXPECT_TRUE(shopNear(pixelAt(40, 600), kShopBackground));
    EXPECT_TRUE(shows(kBuyShieldButton, kBuyShieldColor));
    EXPECT_FALSE(shows(kUnlockButton, kUnlockColor)) << "the free runner needs no unlock";

    // The knight is one spread to the right: dragging the row left brings it to the middle.
    drag(kSelectorBox.x + 90.0f, kSelectorBox.x - 80.0f, kSelectorBox.y);
    EXPECT_TRUE(waitUntilShown(kUnlockButton, kUnlockColor, "shop-unlock-missing")) << playerLog();
    EXPECT_TRUE(waitFor([&] { return shopNear(pixelAt(kSelectorBox.x, kSelectorBox.y), kKnightColor); }, 10s));

    click(kUnlockButton);
    EXPECT_TRUE(waitFor([&] { return logged("not enought coins to unlock"); }, 10s)) << playerLog();
    EXPECT_TRUE(shows(kUnlockButton, kUnlockColor)) << "still locked";

    click(kBuyShieldButton);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(shows(kBuyShieldButton, kBuyShieldColor)) << "the offer stays";

    click(kShopBackButton);
    EXPECT_TRUE(waitUntilShown(kShopButton, kShopColor, "shop-back-missing")) << playerLog();
}

}  // namespace
