// The real player in a real window (under a private Xvfb), driven like a person would: the
// sample game's loading screen gives way to its menu, whose picture matches the layout;
// the help button opens the second screen, its back button returns; the full-screen
// button's choice and the muted sound are saved, and the exit button ends the player. A
// second start finds the saved choices: the window covers the whole screen and the sound
// button shows muted. The game's scripts run beside: the start-up script and the script
// components of the scene under the menu log their lines and their error with component
// and line, and the scripts' own settings are kept from one start to the next. The play
// button enters the runner world, played to its end.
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
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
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

std::string describe(const zqtest::Rgba& pixel) {
    return std::to_string(pixel.r) + "," + std::to_string(pixel.g) + "," + std::to_string(pixel.b);
}

// Where a colour shows in the window: its pixel count and the box around them.
using Extent = ZQPixelExtent;

// A point of the expected layout: what colour the screen shows there.
struct Probe {
    const char* what;
    float x, y;
    Color color;
};

class ZQPlayerEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    // Saved beside the test binary, for a person to look at.
    void saveScreen(const char* name) {
        zqtest::XScreenShot shot;
        if (shot.take(windowArea())) shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/" + name + ".png");
    }
    // Waits until the screen shows the colour in the box; saves the screen when it does not.
    // Starts the player and waits for its menu; a menu that does not show is kept as a
    // screen shot under the name.
    void startAtTheMenu(const char* name) {
        startPlayer();
        ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog("player.err");
        ASSERT_TRUE(waitUntilShown(zqsample::kPlayButton, zqsample::kPlayColor, name)) << playerLog("player.err");
    }
    bool waitUntilShown(const Box& box, Color color, const char* name) {
        if (waitFor([&] { return buttonShows(box, color); }, 30s)) return true;
        saveScreen(name);
        ADD_FAILURE() << name << ": window " << window.x << "," << window.y << " " << window.width << "x" << window.height
                      << ", " << describe(pixelAt(box.x - box.width * 0.4f, box.y)) << " in the box";
        return false;
    }
    // The parts of a screen may show over a few frames, as many as a busy machine takes:
    // a picture that shows them all is waited for, and then each probe is checked in it.
    void expectLayout(const char* name, std::initializer_list<Probe> probes) {
        zqtest::XScreenShot shot;
        const auto shows = [&](const Probe& probe) {
            const auto [x, y] = window.toScreen(probe.x, probe.y);
            return showsColor(shot.pixel(x, y), probe.color);
        };
        waitFor([&] { return shot.take(windowArea()) && std::all_of(probes.begin(), probes.end(), shows); }, 10s);
        shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/" + name + ".png");
        for (const Probe& probe : probes) {
            const auto [x, y] = window.toScreen(probe.x, probe.y);
            EXPECT_TRUE(showsColor(shot.pixel(x, y), probe.color))
                << name << ": " << probe.what << " at " << x << "," << y << " shows " << describe(shot.pixel(x, y));
        }
    }
    Extent extentOf(const zqtest::XScreenShot& shot, Color color) const {
        return ZQSampleGamePlayerTest::extentOf(shot, [&](const zqtest::Rgba& pixel) { return showsColor(pixel, color); });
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
    // Whether the two shots agree exactly inside the box: a text that changed shows in it.
    bool sameInside(const zqtest::XScreenShot& a, const zqtest::XScreenShot& b, const Box& box) const {
        const auto [left, top] = window.toScreen(box.x - box.width / 2, box.y + box.height / 2);
        const auto [right, bottom] = window.toScreen(box.x + box.width / 2, box.y - box.height / 2);
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const zqtest::Rgba p = a.pixel(x, y), q = b.pixel(x, y);
                if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
            }
        }
        return true;
    }
    std::string playerLog(const char* file) {
        std::ifstream in(game.path() + "/" + file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The scripts' settings as the store keeps them (an attribute value, quotes escaped).
    bool storeHoldsScriptSettings(const std::string& escapedJson) {
        std::ifstream in(game.path() + "/user/UserDefault.xml");
        const std::string store((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return store.find("key=\"SettingsJS\" value=\"" + escapedJson + "\"") != std::string::npos;
    }

    // The coin total of a world's entry in the stored scores: per entry "name:" and three
    // records (distance, points, coins), each "best total flag", followed by three more
    // numbers when the flag is 1.
    std::optional<int> storedCoinTotal(const std::string& world) {
        const std::string store = playerLog("user/UserDefault.xml");
        std::smatch found;
        if (!std::regex_search(store, found, std::regex("key=\"ZQP_Scores\" value=\"([^\"]*)\""))) return std::nullopt;
        std::istringstream entries(found[1].str());
        for (std::string entry; std::getline(entries, entry, ';');) {
            if (entry.rfind(world + ":", 0) != 0) continue;
            std::istringstream numbers(entry.substr(world.size() + 1));
            double best = 0, total = 0;
            int flag = 0;
            for (int record = 0; record < 3; ++record) {
                if (!(numbers >> best >> total >> flag)) return std::nullopt;
                if (record == 2) return static_cast<int>(total);
                for (int extra = 0; flag == 1 && extra < 3; ++extra) numbers >> best;
            }
        }
        return std::nullopt;
    }

};

TEST_F(ZQPlayerEndToEndTest, PlaysTheSampleGameAndKeepsTheWindowModeBetweenRuns) {
    using namespace zqsample;
    ASSERT_NO_FATAL_FAILURE(startAtTheMenu("menu-missing"));
    expectLayout("menu", {{"menu background", 40, 600, kMenuBackground},
                          {"play button", kPlayButton.x - 120, kPlayButton.y, kPlayColor},
                          {"help button", kHelpButton.x + 120, kHelpButton.y, kHelpColor},
                          {"exit button", kExitButton.x + 120, kExitButton.y, kExitColor},
                          {"full-screen button", kModeButton.x - 80, kModeButton.y, kFullScreenColor},
                          {"sound button", kSoundButton.x - 80, kSoundButton.y, kSoundColor},
                          {"between the buttons", kPlayButton.x, (kPlayButton.y + kHelpButton.y) / 2, kMenuBackground}});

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

    const auto shows = [&](const Box& box, Color color) {
        return [this, box, color] { return buttonShows(box, color); };
    };
    ASSERT_TRUE(clickUntil(kHelpButton, kHelpColor, shows(kBackButton, kBackColor)))
        << "the second screen did not open";
    expectLayout("second", {{"second background", 40, 600, kSecondBackground},
                            {"back button", kBackButton.x - 120, kBackButton.y, kBackColor}});

    ASSERT_TRUE(clickUntil(kBackButton, kBackColor, shows(kPlayButton, kPlayColor)))
        << "back did not return to the menu";

    // Key navigation: a direction key lights the first button (play) and moves on down to
    // help, up comes back to play, down to help again, Enter presses it; on the second
    // screen the back button is the only one.
    ASSERT_TRUE(tapKeyUntil("Down", shows(kHelpButton, selectedColor(kHelpColor)))) << "Down did not highlight help";
    ASSERT_TRUE(tapKeyUntil("Up", shows(kPlayButton, selectedColor(kPlayColor)))) << "Up did not highlight play";
    EXPECT_TRUE(buttonShows(kHelpButton, kHelpColor)) << "help stayed highlighted";
    ASSERT_TRUE(tapKeyUntil("Down", shows(kHelpButton, selectedColor(kHelpColor))));
    ASSERT_TRUE(tapKeyUntil("Return", shows(kBackButton, kBackColor))) << "Enter did not open the second screen";
    ASSERT_TRUE(tapKeyUntil("Up", shows(kBackButton, selectedColor(kBackColor)))) << "Up did not highlight back";
    ASSERT_TRUE(tapKeyUntil("Return", shows(kPlayButton, kPlayColor))) << "Enter on back did not return to the menu";

    ASSERT_TRUE(clickUntil(kSoundButton, kSoundColor, shows(kSoundButton, selectedColor(kSoundColor))))
        << "the sound did not mute";
    // Full screen from the next start on: the button then offers the window.
    ASSERT_TRUE(clickUntil(kModeButton, kFullScreenColor, shows(kModeButton, kWindowColor)))
        << "the mode did not change";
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

// The runner world, entered with PLAY: its sections stream in, the world scrolls past the
// character, the jump key lifts it, the coins it runs through change the coin text, PAUSE
// freezes the picture and RESUME goes on; the first fall into the gap takes the run back to
// the checkpoint with the band of hills where it was, and the second ends the game. The coins
// of both runs are in the store after the player is closed, those of the run that the game
// over ended too, and the next start's menu shows their total. The looks
// at play are made in a run with no gap, which a busy machine cannot see end before it has
// looked; the falls in the next start, with the gap.
TEST_F(ZQPlayerEndToEndTest, PlaysTheRunnerWorldToItsEndAndKeepsTheCoins) {
    using namespace zqsample;
    ASSERT_NO_FATAL_FAILURE(writeSampleGame("--endless-runner"));
    ASSERT_NO_FATAL_FAILURE(startAtTheMenu("runner-menu-missing"));
    zqtest::XScreenShot menuBefore;
    ASSERT_TRUE(menuBefore.take(windowArea()));

    const auto characterShows = [&] { return shownExtent(kCharacterColor).count > 0; };
    ASSERT_TRUE(clickUntil(kPlayButton, kPlayColor, characterShows)) << "no character: " << playerLog("player.err");
    ASSERT_TRUE(waitUntilShown(kPauseButton, kPauseColor, "runner-hud-missing"));
    saveScreen("runner");
    zqtest::XScreenShot hudBefore;
    ASSERT_TRUE(hudBefore.take(windowArea()));
    // The band of hills behind the world, across the window.
    const Extent hills = extentOf(hudBefore, kHillsColor);
    auto hillsAcross = [&](const Extent& band) {
        return band.count > 0 && band.minX < window.x + window.width / 4 && band.maxX > window.x + window.width * 3 / 4;
    };
    ASSERT_TRUE(hillsAcross(hills)) << "the hills do not cross the window";
    // The start section, then the coins sections one after another as the world runs on.
    EXPECT_TRUE(waitFor([&] { return logCount("add level section: ") >= 3; }, 60s)) << playerLog("player.err");
    // The start's stone sized beyond any world was left out of it, and the world plays on.
    EXPECT_GE(logCount("Slip Placed: Box2D cannot take a shape corner that is not a number within reach; left out of the world"), 1);

    // The world scrolls: the coins move towards the character, which keeps its place.
    Extent coinsBefore;
    ASSERT_TRUE(waitFor([&] { return (coinsBefore = shownExtent(kCoinColor)).count > 0; }, 60s)) << "no coins came";
    const Extent characterBefore = shownExtent(kCharacterColor);
    EXPECT_TRUE(waitFor([&] {
        const Extent now = shownExtent(kCoinColor);
        return now.count > 0 && now.minX < coinsBefore.minX - 20;
    }, 30s)) << "the coins did not come nearer";
    const Extent characterAfter = shownExtent(kCharacterColor);
    EXPECT_LT(std::abs(characterAfter.centreX() - characterBefore.centreX()), window.width / 8)
        << "the camera did not follow the character";

    // A coin run through changes the coin text.
    EXPECT_TRUE(waitFor([&] {
        zqtest::XScreenShot now;
        return now.take(windowArea()) && !sameInside(hudBefore, now, kHudCoins);
    }, 60s)) << "the coin text did not change";
    saveScreen("runner-coins");

    // The jump key (the game's "Jump Key", J) lifts the character off the ground while held.
    EXPECT_TRUE(keyLifts("j", kCharacterColor, 10s)) << "the jump key did not lift the character";

    // PAUSE: the pause panel over a picture that no longer changes; RESUME takes it away
    // (PAUSE stands beside the panel all the while).
    const auto paused = [&] { return buttonShows(kResumeButton, kResumeColor); };
    ASSERT_TRUE(clickUntil(kPauseButton, kPauseColor, paused)) << playerLog("player.err");
    zqtest::XScreenShot pausedFirst, pausedLater;
    ASSERT_TRUE(pausedFirst.take(windowArea()));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(pausedLater.take(windowArea()));
    EXPECT_TRUE(sameOutside(pausedFirst, pausedLater, kPausePanel)) << "the world moved on behind the pause screen";
    ASSERT_TRUE(clickUntil(kResumeButton, kResumeColor, [&] { return !paused(); })) << playerLog("player.err");
    ::kill(player, SIGTERM);
    EXPECT_EQ(waitForExit(20s), 0) << playerLog("player.err");
    // The end kept the run's coins.
    const std::optional<int> endlessCoins = storedCoinTotal(kWorldKey);
    ASSERT_TRUE(endlessCoins.has_value() && *endlessCoins > 0) << playerLog("user/UserDefault.xml");

    // With the gap, the first fall costs a life: the run goes on from the checkpoint, with the
    // hills where they were.
    ASSERT_NO_FATAL_FAILURE(writeSampleGame(""));
    ASSERT_NO_FATAL_FAILURE(startAtTheMenu("runner-gap-menu-missing"));
    ASSERT_TRUE(clickUntil(kPlayButton, kPlayColor, characterShows)) << playerLog("player.err");
    ASSERT_TRUE(waitFor([&] { return logCount("Restore Camera Positon:") >= 1; }, 120s)) << playerLog("player.err");
    EXPECT_EQ(logCount("[ZQPScreenScene] game over"), 0u) << "the first fall ended the game";
    // A picture of the restored run: the character stands on the ground again (fallen, it
    // was below it). The second fall may come first on a busy machine: the wait ends then,
    // and the check says what was missed.
    zqtest::XScreenShot restored;
    bool standsAgain = false;
    ASSERT_TRUE(waitFor([&] {
        if (!restored.take(windowArea())) return false;
        const Extent character = extentOf(restored, kCharacterColor);
        standsAgain = character.count > 0 && std::abs(character.maxY - characterBefore.maxY) <= 2;
        return standsAgain || logCount("[ZQPScreenScene] game over") > 0;
    }, 30s)) << playerLog("player.err");
    ASSERT_TRUE(standsAgain) << "the character does not stand again";
    restored.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/runner-life-lost.png");
    const Extent hillsAfter = extentOf(restored, kHillsColor);
    EXPECT_TRUE(hillsAcross(hillsAfter) && std::abs(hillsAfter.minY - hills.minY) <= 2 &&
                std::abs(hillsAfter.maxY - hills.maxY) <= 2)
        << "the hills are not where they were after the lost life: " << hillsAfter.count << " pixels, x "
        << hillsAfter.minX << ".." << hillsAfter.maxX << ", y " << hillsAfter.minY << ".." << hillsAfter.maxY;

    // The second fall ends the game; the player is then closed as a window manager would close it.
    ASSERT_TRUE(waitFor([&] { return logCount("[ZQPScreenScene] game over") == 1; }, 120s)) << playerLog("player.err");
    saveScreen("runner-over");
    ::kill(player, SIGTERM);
    EXPECT_EQ(waitForExit(20s), 0) << playerLog("player.err");

    // The store keeps the coins of the run that the game over ended (it ran through the coins
    // before the gap), over those of the run before.
    const std::optional<int> coinTotal = storedCoinTotal(kWorldKey);
    ASSERT_TRUE(coinTotal.has_value()) << playerLog("user/UserDefault.xml");
    EXPECT_GT(*coinTotal, *endlessCoins) << "the coins of a run that ended by game over were lost: "
                                         << playerLog("user/UserDefault.xml");

    // The next start's menu shows the total, as the first run's menu did after play.
    ASSERT_NO_FATAL_FAILURE(startAtTheMenu("runner-second-menu-missing"));
    // The menu's texts may show a frame after its buttons.
    EXPECT_TRUE(waitFor([&] {
        zqtest::XScreenShot secondMenu;
        return secondMenu.take(windowArea()) && !sameInside(menuBefore, secondMenu, kMenuCoins);
    }, 10s)) << "the next start's menu shows no coins";
    click(kExitButton);
    EXPECT_EQ(waitForExit(20s), 0) << playerLog("player.err");
}

// The 3D world, entered from the menu: its background, the actor that the camera keeps in
// the middle while the pillars beside the path move by, the three level sections laid in
// order, the first section's far pillars gone once that section is dropped (long before
// the camera could pass them), PAUSE freezing the picture behind the pause panel, and MENU
// back to the menu, ending the world.
TEST_F(ZQPlayerEndToEndTest, TheWorldStreamsItsSectionsFollowsTheActorAndPauses) {
    using namespace zqsample;
    ASSERT_NO_FATAL_FAILURE(startAtTheMenu("world-menu-missing"));
    const size_t deallocs = logCount("Scene 3D dealloc");
    ASSERT_TRUE(clickUntil(kWorldButton, kWorldColor, [&] { return showsColor(pixelAt(40, 600), kWorldBackground); }))
        << "no world background: " << describe(pixelAt(40, 600)) << "\n" << playerLog("player.err");
    saveScreen("world");

    // The first section's pillars show far ahead from the start.
    bool firstPillarsSeen = false;
    EXPECT_TRUE(waitFor([&] {
        zqtest::XScreenShot shot;
        return shot.take(windowArea()) && (firstPillarsSeen = extentOf(shot, kFirstPillarColor).count > 0);
    }, 30s)) << "the first section's pillars never showed";

    // The actor stays in the middle while the pillars move.
    zqtest::XScreenShot before, after;
    ASSERT_TRUE(waitFor([&] { return before.take(windowArea()) && extentOf(before, kPillarColor).count > 0; }, 30s))
        << "no pillars in view";
    // A busy machine may draw no new frame for a while: the pillars are waited for to move,
    // not given a fixed time.
    const Extent pillarsBefore = extentOf(before, kPillarColor);
    EXPECT_TRUE(waitFor([&] {
        if (!after.take(windowArea())) return false;
        const Extent pillarsAfter = extentOf(after, kPillarColor);
        return pillarsBefore.minX != pillarsAfter.minX || pillarsBefore.maxX != pillarsAfter.maxX ||
               pillarsBefore.minY != pillarsAfter.minY || pillarsBefore.maxY != pillarsAfter.maxY;
    }, 30s)) << "the pillars stood still";
    const auto [middleX, middleY] = window.toScreen(kDesignWidth / 2, kDesignHeight / 2);
    EXPECT_TRUE(showsColor(before.pixel(middleX, middleY), kActorColor)) << describe(before.pixel(middleX, middleY));
    EXPECT_TRUE(showsColor(after.pixel(middleX, middleY), kActorColor)) << describe(after.pixel(middleX, middleY));

    // Dropped with their section after the first advance, before the second.
    size_t advancesWhenGone = 0;
    EXPECT_TRUE(waitFor([&] {
        zqtest::XScreenShot shot;
        if (!shot.take(windowArea()) || extentOf(shot, kFirstPillarColor).count > 0) return false;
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
    ASSERT_TRUE(clickUntil(kPauseButton, kPauseColor, [&] { return buttonShows(kResumeButton, kResumeColor); }))
        << playerLog("player.err");
    zqtest::XScreenShot pausedFirst, pausedLater;
    ASSERT_TRUE(pausedFirst.take(windowArea()));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(pausedLater.take(windowArea()));
    EXPECT_TRUE(sameOutside(pausedFirst, pausedLater, kPausePanel)) << "the world moved on behind the pause screen";

    // MENU: back to the menu; the world is gone.
    ASSERT_TRUE(clickUntil(kMenuButton, kMenuColor, [&] { return buttonShows(kPlayButton, kPlayColor); }))
        << playerLog("player.err");
    EXPECT_TRUE(waitFor([&] { return logCount("Scene 3D dealloc") >= deallocs + 2; }, 20s)) << playerLog("player.err");
    click(kExitButton);
    EXPECT_EQ(waitForExit(20s), 0) << playerLog("player.err");
}

// A store file cut short in the middle of an entry: the player starts and plays, keeps the
// entries that could be read, and at its first save keeps the damaged file aside under a
// name of its own, saying where in its log. That copy holds the progress from before the
// trouble, and the note beside the store names it; the next start, which reads the store
// sound and whose scripts take its settings back (once the game's data is in and its scripts
// are asked), ends the trouble: the note goes.
TEST_F(ZQPlayerEndToEndTest, ADamagedStoreIsKeptAsideAndThePlayerStarts) {
    using namespace zqsample;
    const std::string user = game.path() + "/user";
    std::filesystem::create_directories(user);
    const std::string damaged = "<?xml version=\"1.0\"?>\n<userDefaultRoot>\n"
                                "  <entry key=\"ScreenPlayed-Kept\" value=\"7\" />\n"
                                "  <entry key=\"ZQP_Inventory_count\" value=\"21474";
    std::ofstream(user + "/UserDefault.xml", std::ios::binary) << damaged;

    ASSERT_NO_FATAL_FAILURE(startAtTheMenu("damaged-store-menu-missing"));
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
    const std::string note = user + "/UserDefault.xml.first-copy";
    const auto noteSays = [&] {
        std::ifstream in(note, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(noteSays(), std::filesystem::path(aside).filename().string() + "\n");

    std::filesystem::remove(game.path() + "/player.err");
    ASSERT_NO_FATAL_FAILURE(startAtTheMenu("damaged-store-menu-missing"));
    click(kExitButton);
    EXPECT_EQ(waitForExit(20s), 0) << playerLog("player.err");
    EXPECT_FALSE(std::filesystem::exists(note)) << noteSays();
    EXPECT_TRUE(std::filesystem::exists(aside)) << "the copy stays, one like any other";
    // Only once the game's own JSONToSettings has taken the stored text back: not at the load
    // that sets the window up, before the game's scripts are asked.
    const std::string second = playerLog("player.err");
    const size_t over = second.find("the trouble is over");
    const size_t asked = second.find("loading JS Settings:", second.find("End loading data"));
    EXPECT_NE(over, std::string::npos) << second;
    EXPECT_NE(asked, std::string::npos) << second;
    EXPECT_GT(over, asked) << second;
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
