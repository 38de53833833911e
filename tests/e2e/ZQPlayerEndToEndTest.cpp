// The real player in a real window (under a private Xvfb), driven like a person would: the
// sample game's loading screen gives way to its menu, whose picture matches the layout;
// the play button opens the second screen, its back button returns; the full-screen
// button's choice and the muted sound are saved, and the exit button ends the player. A
// second start finds the saved choices: the window covers the whole screen and the sound
// button shows muted. The game's scripts run beside: the start-up script and the script
// components of the scene under the menu log their lines and their error with component
// and line, and the scripts' own settings are kept from one start to the next.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <regex>
#include <cstdlib>
#include <filesystem>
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
#include "tools/sample_game/ZQSampleGameScripts.h"

namespace {

using namespace std::chrono_literals;
using zqsample::Box;
using zqsample::Color;
using zqsample::WindowPlace;

constexpr int kColorTolerance = 16;

bool near(const zqtest::Rgba& pixel, Color color) {
    return std::abs(pixel.r - color.r) <= kColorTolerance && std::abs(pixel.g - color.g) <= kColorTolerance &&
           std::abs(pixel.b - color.b) <= kColorTolerance;
}

std::string describe(const zqtest::Rgba& pixel) {
    return std::to_string(pixel.r) + "," + std::to_string(pixel.g) + "," + std::to_string(pixel.b);
}

// Where a colour shows in the window: its pixel count and the box around them.
struct Extent {
    int count = 0;
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    int centreX() const { return (minX + maxX) / 2; }
};

// A point of the expected layout: what colour the screen shows there.
struct Probe {
    const char* what;
    float x, y;
    Color color;
};

class ZQPlayerEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!xvfb.start(&error)) GTEST_SKIP() << error;
        const std::string write = std::string(ZQ_SAMPLE_GAME_TOOL) + " '" + game.path() + "'";
        ASSERT_EQ(std::system(write.c_str()), 0) << "the sample game could not be written";
    }
    void TearDown() override {
        if (player > 0) {
            // The whole group: a message box runs in a process of its own.
            ::kill(-player, SIGKILL);
            ::waitpid(player, nullptr, 0);
        }
    }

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
    // The exit status, or -1 when the player has not ended within the time.
    int waitForExit(std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(player, &status, WNOHANG) == player) {
                player = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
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
            const std::string key = line.substr(0, equals);
            const int value = std::atoi(line.c_str() + equals + 1);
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
    // A box shows its colour near its left end, away from the text in its middle.
    bool shows(const Box& box, Color color) { return near(pixelAt(box.x - box.width * 0.4f, box.y), color); }
    void click(const Box& box) {
        const auto [x, y] = window.toScreen(box.x, box.y);
        std::system(("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1").c_str());
    }
    // A key press and release, sent to the window under the pointer (there is no window
    // manager to give focus): the pointer rests on the background first.
    void pressKey(const char* key) {
        const auto [x, y] = window.toScreen(40, 600);
        std::system(("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " key " + key).c_str());
    }
    // Saved beside the test binary, for a person to look at.
    void saveScreen(const char* name) {
        zqtest::XScreenShot shot;
        if (shot.take()) shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/" + name + ".png");
    }
    // Waits until the screen shows the colour in the box; saves the screen when it does not.
    bool waitUntilShown(const Box& box, Color color, const char* name) {
        if (waitFor([&] { return shows(box, color); }, 30s)) return true;
        saveScreen(name);
        ADD_FAILURE() << name << ": window " << window.x << "," << window.y << " " << window.width << "x" << window.height
                      << ", " << describe(pixelAt(box.x - box.width * 0.4f, box.y)) << " in the box";
        return false;
    }
    void expectLayout(const char* name, std::initializer_list<Probe> probes) {
        zqtest::XScreenShot shot;
        ASSERT_TRUE(shot.take());
        shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/" + name + ".png");
        for (const Probe& probe : probes) {
            const auto [x, y] = window.toScreen(probe.x, probe.y);
            EXPECT_TRUE(near(shot.pixel(x, y), probe.color))
                << name << ": " << probe.what << " at " << x << "," << y << " shows " << describe(shot.pixel(x, y));
        }
    }
    Extent extentOf(const zqtest::XScreenShot& shot, Color color) const {
        Extent extent;
        for (int y = window.y; y < window.y + window.height; ++y) {
            for (int x = window.x; x < window.x + window.width; ++x) {
                if (!near(shot.pixel(x, y), color)) continue;
                ++extent.count;
                extent.minX = std::min(extent.minX, x);
                extent.maxX = std::max(extent.maxX, x);
                extent.minY = std::min(extent.minY, y);
                extent.maxY = std::max(extent.maxY, y);
            }
        }
        return extent;
    }
    // Whether the two shots agree (within the tolerance) at every 8th pixel of the window
    // outside the box.
    bool sameOutside(const zqtest::XScreenShot& a, const zqtest::XScreenShot& b, const Box& box) const {
        const auto [left, top] = window.toScreen(box.x - box.width / 2, box.y + box.height / 2);
        const auto [right, bottom] = window.toScreen(box.x + box.width / 2, box.y - box.height / 2);
        for (int y = window.y; y < window.y + window.height; y += 8) {
            for (int x = window.x; x < window.x + window.width; x += 8) {
                if (x >= left && x <= right && y >= top && y <= bottom) continue;
                const zqtest::Rgba p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2) return false;
            }
        }
        return true;
    }
    std::string playerLog(const char* file) {
        std::ifstream in(game.path() + "/" + file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // How often a text appears in the player's log.
    size_t logCount(const std::string& text) {
        const std::string log = playerLog("player.err");
        size_t count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
        return count;
    }
    // The scripts' settings as the store keeps them (an attribute value, quotes escaped).
    bool storeHoldsScriptSettings(const std::string& escapedJson) {
        std::ifstream in(game.path() + "/user/UserDefault.xml");
        const std::string store((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return store.find("key=\"SettingsJS\" value=\"" + escapedJson + "\"") != std::string::npos;
    }

    zqtest::XvfbServer xvfb;
    zqtest::TempFolder game;
    pid_t player = -1;
    WindowPlace window;
};

TEST_F(ZQPlayerEndToEndTest, PlaysTheSampleGameAndKeepsTheWindowModeBetweenRuns) {
    using namespace zqsample;
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog("player.err");
    ASSERT_TRUE(waitUntilShown(kPlayButton, kPlayColor, "menu-missing")) << playerLog("player.err");
    std::this_thread::sleep_for(300ms);
    expectLayout("menu", {{"menu background", 40, 600, kMenuBackground},
                          {"play button", kPlayButton.x - 120, kPlayButton.y, kPlayColor},
                          {"exit button", kExitButton.x + 120, kExitButton.y, kExitColor},
                          {"full-screen button", kModeButton.x - 80, kModeButton.y, kFullScreenColor},
                          {"sound button", kSoundButton.x - 80, kSoundButton.y, kSoundColor},
                          {"between the buttons", kPlayButton.x, (kPlayButton.y + kExitButton.y) / 2, kMenuBackground}});

    // The scripts: init.js at start-up, then the scene's components (each value followed by
    // a blank), the faulty one's error with its scene, component and line.
    EXPECT_TRUE(waitFor([&] { return logCount("JS Log: tick ") >= 2; }, 30s)) << playerLog("player.err");
    EXPECT_EQ(logCount("JS Log: Windows "), 1u);
    EXPECT_EQ(logCount("JS Log: 1136 "), 1u);
    EXPECT_EQ(logCount(std::string("JS Error [scene: ") + kScriptSceneName + ", component: " + kFaultyName +
                       ", line: " + std::to_string(kFaultyLine) +
                       "] - ReferenceError: undefinedFunction is not defined"),
              1u);
    EXPECT_EQ(logCount("[ZQScriptController] file evaluation error"), 0u);

    click(kPlayButton);
    ASSERT_TRUE(waitUntilShown(kBackButton, kBackColor, "second-missing")) << "the second screen did not open";
    expectLayout("second", {{"second background", 40, 600, kSecondBackground},
                            {"back button", kBackButton.x - 120, kBackButton.y, kBackColor}});

    click(kBackButton);
    ASSERT_TRUE(waitUntilShown(kPlayButton, kPlayColor, "menu-after-back-missing")) << "back did not return to the menu";

    // Key navigation: a direction key lights the first button (play) and moves on down to
    // exit, up comes back to play, Enter presses it; on the second screen the back button
    // is the only one.
    pressKey("Down");
    ASSERT_TRUE(waitUntilShown(kExitButton, selectedColor(kExitColor), "key-down-missing")) << "Down did not highlight exit";
    pressKey("Up");
    ASSERT_TRUE(waitUntilShown(kPlayButton, selectedColor(kPlayColor), "key-up-missing")) << "Up did not highlight play";
    EXPECT_TRUE(shows(kExitButton, kExitColor)) << "exit stayed highlighted";
    pressKey("Return");
    ASSERT_TRUE(waitUntilShown(kBackButton, kBackColor, "key-second-missing")) << "Enter did not open the second screen";
    pressKey("Up");
    ASSERT_TRUE(waitUntilShown(kBackButton, selectedColor(kBackColor), "key-back-missing")) << "Up did not highlight back";
    pressKey("Return");
    ASSERT_TRUE(waitUntilShown(kPlayButton, kPlayColor, "key-menu-missing")) << "Enter on back did not return to the menu";

    click(kSoundButton);
    ASSERT_TRUE(waitUntilShown(kSoundButton, selectedColor(kSoundColor), "muted-missing")) << "the sound did not mute";
    click(kModeButton);  // full screen from the next start on
    std::this_thread::sleep_for(300ms);
    click(kExitButton);
    EXPECT_EQ(waitForExit(20s), 0) << playerLog("player.err");
    EXPECT_NE(playerLog("player.out").find("Doing exit..."), std::string::npos);
    EXPECT_TRUE(storeHoldsScriptSettings("{&quot;runs&quot;:1}")) << "the first start's script settings";

    // The second run starts in the saved mode: full screen over the whole display.
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow() && window.width >= 1280; }, 20s))
        << "the saved full-screen mode was not applied: " << window.width << "x" << window.height;
    ASSERT_TRUE(waitUntilShown(kPlayButton, kPlayColor, "menu-fullscreen-missing")) << playerLog("player.err");
    expectLayout("menu-fullscreen", {{"play button", kPlayButton.x - 120, kPlayButton.y, kPlayColor},
                                     {"exit button", kExitButton.x + 120, kExitButton.y, kExitColor},
                                     {"windowed button", kModeButton.x - 80, kModeButton.y, kWindowColor},
                                     {"muted sound button", kSoundButton.x - 80, kSoundButton.y, selectedColor(kSoundColor)}});

    // The store is read at launch and again once the data is loaded: each hands the saved
    // text to the scripts.
    EXPECT_GE(logCount("loading JS Settings: {\"runs\":1}"), 1u);

    click(kExitButton);
    EXPECT_EQ(waitForExit(20s), 0) << playerLog("player.err");
    EXPECT_TRUE(storeHoldsScriptSettings("{&quot;runs&quot;:2}")) << "the scripts counted the second start";
}

// The 3D world, entered from the menu: its background, the actor that the camera keeps in
// the middle while the pillars beside the path move by, the three level sections laid in
// order, the first section's far pillars gone once that section is dropped (long before
// the camera could pass them), PAUSE freezing the picture behind the pause panel, and MENU
// back to the menu, ending the world.
TEST_F(ZQPlayerEndToEndTest, TheWorldStreamsItsSectionsFollowsTheActorAndPauses) {
    using namespace zqsample;
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog("player.err");
    ASSERT_TRUE(waitUntilShown(kPlayButton, kPlayColor, "world-menu-missing")) << playerLog("player.err");
    const size_t deallocs = logCount("Scene 3D dealloc");
    click(kWorldButton);
    ASSERT_TRUE(waitFor([&] { return near(pixelAt(40, 600), kWorldBackground); }, 30s))
        << "no world background: " << describe(pixelAt(40, 600)) << "\n" << playerLog("player.err");
    saveScreen("world");

    // The first section's pillars show far ahead from the start.
    bool firstPillarsSeen = false;
    EXPECT_TRUE(waitFor([&] {
        zqtest::XScreenShot shot;
        return shot.take() && (firstPillarsSeen = extentOf(shot, kFirstPillarColor).count > 0);
    }, 30s)) << "the first section's pillars never showed";

    // The actor stays in the middle while the pillars move.
    zqtest::XScreenShot before, after;
    ASSERT_TRUE(waitFor([&] { return before.take() && extentOf(before, kPillarColor).count > 0; }, 30s))
        << "no pillars in view";
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(after.take());
    const auto [middleX, middleY] = window.toScreen(kDesignWidth / 2, kDesignHeight / 2);
    EXPECT_TRUE(near(before.pixel(middleX, middleY), kActorColor)) << describe(before.pixel(middleX, middleY));
    EXPECT_TRUE(near(after.pixel(middleX, middleY), kActorColor)) << describe(after.pixel(middleX, middleY));
    const Extent pillarsBefore = extentOf(before, kPillarColor), pillarsAfter = extentOf(after, kPillarColor);
    EXPECT_TRUE(pillarsBefore.minX != pillarsAfter.minX || pillarsBefore.maxX != pillarsAfter.maxX ||
                pillarsBefore.minY != pillarsAfter.minY || pillarsBefore.maxY != pillarsAfter.maxY)
        << "the pillars stood still";

    // Dropped with their section after the first advance, before the second.
    size_t advancesWhenGone = 0;
    EXPECT_TRUE(waitFor([&] {
        zqtest::XScreenShot shot;
        if (!shot.take() || extentOf(shot, kFirstPillarColor).count > 0) return false;
        advancesWhenGone = logCount("Sector Advanced");
        return true;
    }, 60s)) << "the first section's pillars stayed";
    EXPECT_TRUE(firstPillarsSeen);
    EXPECT_EQ(advancesWhenGone, 1u) << playerLog("player.err");

    // The three sections, laid in their order, the first at the start of the path.
    const std::string log = playerLog("player.err");
    const std::regex adding(R"(adding level section withID: (\d+) \(distance:([0-9.]+)\))");
    std::vector<int> ids;
    std::vector<std::string> distances;
    for (std::sregex_iterator it(log.begin(), log.end(), adding), end; it != end; ++it) {
        ids.push_back(std::stoi((*it)[1]));
        distances.push_back((*it)[2]);
    }
    ASSERT_EQ(ids.size(), static_cast<size_t>(kWorldSections)) << log;
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
    EXPECT_EQ(distances[0], "0.000000");

    // PAUSE: the pause panel over a picture that no longer changes.
    click(kPauseButton);
    ASSERT_TRUE(waitUntilShown(kResumeButton, kResumeColor, "pause-missing")) << playerLog("player.err");
    zqtest::XScreenShot pausedFirst, pausedLater;
    ASSERT_TRUE(pausedFirst.take());
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(pausedLater.take());
    EXPECT_TRUE(sameOutside(pausedFirst, pausedLater, kPausePanel)) << "the world moved on behind the pause screen";

    // MENU: back to the menu; the world is gone.
    click(kMenuButton);
    ASSERT_TRUE(waitUntilShown(kPlayButton, kPlayColor, "menu-after-world-missing")) << playerLog("player.err");
    EXPECT_TRUE(waitFor([&] { return logCount("Scene 3D dealloc") >= deallocs + 2; }, 20s)) << playerLog("player.err");
    click(kExitButton);
    EXPECT_EQ(waitForExit(20s), 0) << playerLog("player.err");
}

// A store file cut short in the middle of an entry: the player starts and plays, keeps the
// entries that could be read, and at its first save keeps the damaged file aside under a
// name of its own, saying where in its log.
TEST_F(ZQPlayerEndToEndTest, ADamagedStoreIsKeptAsideAndThePlayerStarts) {
    using namespace zqsample;
    const std::string user = game.path() + "/user";
    std::filesystem::create_directories(user);
    const std::string damaged = "<?xml version=\"1.0\"?>\n<userDefaultRoot>\n"
                                "  <entry key=\"ScreenPlayed-Kept\" value=\"7\" />\n"
                                "  <entry key=\"ZQP_Inventory_count\" value=\"21474";
    std::ofstream(user + "/UserDefault.xml", std::ios::binary) << damaged;

    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog("player.err");
    ASSERT_TRUE(waitUntilShown(kPlayButton, kPlayColor, "damaged-store-menu-missing")) << playerLog("player.err");
    click(kExitButton);
    EXPECT_EQ(waitForExit(20s), 0) << playerLog("player.err");

    std::string aside;
    for (const auto& entry : std::filesystem::directory_iterator(user))
        if (entry.path().filename().string().rfind("UserDefault.xml.damaged-", 0) == 0) aside = entry.path();
    ASSERT_FALSE(aside.empty()) << "the damaged store was not kept";
    std::ifstream kept(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), damaged);
    const std::string log = playerLog("player.err");
    EXPECT_NE(log.find("the store file is damaged"), std::string::npos) << log;
    EXPECT_NE(log.find(aside), std::string::npos) << "the log says where the damaged file went";
    std::ifstream saved(user + "/UserDefault.xml", std::ios::binary);
    const std::string store((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(store.find("key=\"ScreenPlayed-Kept\" value=\"7\""), std::string::npos) << store;
}

// A key table that is not this game's: the player says so in a message box over its window
// and in its log, and ends with a non-zero status once the box is closed.
TEST_F(ZQPlayerEndToEndTest, AForeignKeyTableEndsThePlayerWithAClearError) {
    const std::string keys = game.path() + "/data/Keys.pack";
    std::ifstream in(keys, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::reverse(bytes.begin(), bytes.end());
    std::ofstream(keys, std::ios::binary | std::ios::trunc) << bytes;

    startPlayer();
    // The box is a window of its own, named by its title (it has no class to search by).
    std::string box;
    ASSERT_TRUE(waitFor([&] {
        box = zqtest::commandOutput("xwininfo -root -tree 2>/dev/null | grep '\"The game cannot start\"' | awk '{print $1}'");
        return !box.empty();
    }, 20s)) << "no message box: " << playerLog("player.err");
    box = box.substr(0, box.find('\n'));
    // Its button takes Return.
    std::system(("xdotool key --window " + box + " Return").c_str());
    EXPECT_EQ(waitForExit(20s), 1) << playerLog("player.err");
    const std::string log = playerLog("player.err");
    EXPECT_NE(log.find("Failed to load keys"), std::string::npos) << log;
    EXPECT_NE(log.find("data/Keys.pack does not fit the game's data"), std::string::npos) << log;
}

}  // namespace
