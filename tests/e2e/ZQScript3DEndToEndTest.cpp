// The 3D world's own script in the real player (under a private Xvfb): entered from the
// menu, the world runs its script, which reaches the scene, its entities and its camera
// and logs what it found: the actor by name, the pillars, a clone moved beside the path,
// the actor's place on the screen, the level section it runs in and what a ray along a
// row of pillars met.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/ZQXScreen.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/ChildProcess.h"
#include "tests/engine/support/XvfbServer.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameWorldScript.h"

namespace {

using namespace std::chrono_literals;

class ZQScript3DEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!xvfb.start(&error)) GTEST_SKIP() << error;
        const std::string write = std::string(ZQ_SAMPLE_GAME_TOOL) + " '" + game.path() + "'";
        ASSERT_EQ(std::system(write.c_str()), 0) << "the sample game could not be written";
    }
    void TearDown() override {
        if (player > 0) {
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
    bool shows(const zqsample::Box& box, zqsample::Color color) {
        zqtest::XScreenShot shot;
        if (!shot.take()) return false;
        const auto [x, y] = window.toScreen(box.x - box.width * 0.4f, box.y);
        const zqtest::Rgba pixel = shot.pixel(x, y);
        return std::abs(pixel.r - color.r) <= 16 && std::abs(pixel.g - color.g) <= 16 && std::abs(pixel.b - color.b) <= 16;
    }
    void click(const zqsample::Box& box) {
        const auto [x, y] = window.toScreen(box.x, box.y);
        std::system(("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1").c_str());
    }
    std::string playerLog() {
        std::ifstream in(game.path() + "/player.err");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The first log line holding the text, or "".
    std::string logLine(const std::string& text) {
        std::istringstream log(playerLog());
        for (std::string line; std::getline(log, line);)
            if (line.find(text) != std::string::npos) return line;
        return "";
    }

    zqtest::XvfbServer xvfb;
    zqtest::TempFolder game;
    pid_t player = -1;
    zqsample::WindowPlace window;
};

TEST_F(ZQScript3DEndToEndTest, TheWorldsScriptReachesItsEntitiesAndCamera) {
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
    ASSERT_TRUE(waitFor([&] { return shows(zqsample::kWorldButton, zqsample::kWorldColor); }, 30s)) << playerLog();
    click(zqsample::kWorldButton);
    ASSERT_TRUE(waitFor([&] { return !logLine(zqsample::kWorldScriptLog).empty(); }, 30s)) << playerLog();
    const std::string line = logLine(zqsample::kWorldScriptLog);
    // The actor found by its asset's name (an actor), the pillars placed so far, a clone
    // moved to x 2, the first section, the actor's place on the screen, and the pillars
    // of the right-hand row that the ray along it met, the first section's first.
    std::smatch found;
    ASSERT_TRUE(std::regex_search(line, found,
                                  std::regex("runner Runner true pillars (\\d+) clone true 2 level Section 1 "
                                             "screen (-?\\d+) (-?\\d+) hits (\\d+) First Pillar")))
        << line;
    EXPECT_GT(std::stoi(found[1]), 0) << line;
    EXPECT_GT(std::stoi(found[4]), 0) << line;
    // The camera keeps the actor on the screen.
    const int x = std::stoi(found[2]), y = std::stoi(found[3]);
    EXPECT_TRUE(x > 0 && x < zqsample::kDesignWidth && y > 0 && y < zqsample::kDesignHeight) << line;
    // The script ran without an error.
    EXPECT_EQ(playerLog().find(std::string("component: ") + zqsample::kWorldScriptName), std::string::npos) << playerLog();
}

}  // namespace
