#include "tests/e2e/ZQSampleGamePlayerTest.h"

// After the test's own headers, whose names (None, Bool) the X headers' macros would clash with.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/InputFrames.h"
#include "tests/engine/support/ChildProcess.h"
#include "tests/engine/support/WindowManagerClose.h"
#include "tests/e2e/ZQXScreen.h"
#include "tools/sample_game/ZQSampleGameHud.h"
#include "tools/sample_game/ZQSampleGameScripts.h"

namespace {

// How often a wait looks again.
constexpr auto kLookAgain = std::chrono::milliseconds(100);

// What a press's answer takes on a quiet machine, with room.
constexpr std::chrono::seconds kUsualAnswer(30);

// What a wait for the game to see an input let go takes on a quiet machine, with room.
constexpr std::chrono::seconds kUsualRelease(30);

// How many of the player's last log lines a long wait shows.
constexpr size_t kLogTailLines = 20;

// How many top windows the X server shows.
int topWindows() {
    return std::atoi(zqtest::commandOutput("xwininfo -root -children 2>/dev/null | grep -c '^ *0x'").c_str());
}

// The last lines of a log, whole (the newline that ends the log ends the tail, not a line).
std::string tailOf(const std::string& log, size_t lines) {
    size_t from = !log.empty() && log.back() == '\n' ? log.size() - 1 : log.size();
    for (size_t taken = 0; taken < lines; ++taken) {
        const size_t newline = from == 0 ? std::string::npos : log.rfind('\n', from - 1);
        if (newline == std::string::npos) return log;
        from = newline;
    }
    return log.substr(from + 1);
}

// Says on standard error, once, that a wait goes on past its usual time, with the player's
// last log lines: a run that CTest's timeout ends prints no assertion message, so this is
// what shows where it stood.
void noteLongWait(const ZQWaitSite& site, std::chrono::seconds usual, const std::string& log) {
    const char* slash = std::strrchr(site.file, '/');
    const std::string tail = tailOf(log, kLogTailLines);
    std::fprintf(stderr,
                 "[e2e] still waiting at %s:%d, past the usual %lld s (CTest's timeout ends a stuck run); "
                 "the player's last lines:\n%s[e2e] (end of the player's lines)\n",
                 slash ? slash + 1 : site.file, site.line, static_cast<long long>(usual.count()),
                 (tail.empty() || tail.back() == '\n' ? tail : tail + '\n').c_str());
}

}  // namespace

void ZQSampleGamePlayerTest::SetUp() {
    std::string error;
    if (!xvfb.start(&error)) GTEST_SKIP() << error;
    writeSampleGame("");
}

void ZQSampleGamePlayerTest::writeSampleGame(const std::string& options) {
    const std::string write = std::string(ZQ_SAMPLE_GAME_TOOL) + " " + options + " '" + game.path() + "'";
    ASSERT_EQ(std::system(write.c_str()), 0) << "the sample game could not be written";
}

void ZQSampleGamePlayerTest::startPlayer() {
    // The X server takes the windows of an ended player (its message box's too) away only once
    // it has seen their connections close, which a busy server may see late: a look for the
    // new player's windows must not find them.
    waitFor([] { return topWindows() == 0; }, kUsualAnswer);
    const pid_t self = ::getpid();
    exitStatus = -1;
    // A new player has seen nothing pressed.
    unseenRelease = nullptr;
    player = ::fork();
    ASSERT_GE(player, 0);
    if (player == 0) {
        ::setpgid(0, 0);
        zqtest::dieWithParent(self, SIGKILL);
        if (::chdir((startFolder.empty() ? game.path() : startFolder).c_str()) != 0) ::_exit(126);
        ::setenv("ZQ_USER_DATA_DIR", (game.path() + "/user").c_str(), 1);
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        // The test screens have no session bus. Given no address, the bus library that the
        // window system's library uses starts one by forking, and in a sanitized player the
        // child can wait for ever on an allocator lock another thread held at the fork. An
        // address where no bus listens is refused at once.
        if (!::getenv("DBUS_SESSION_BUS_ADDRESS"))
            ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + game.path() + "/no-session-bus").c_str(), 1);
        if (!pathPrefix.empty()) {
            const char* path = ::getenv("PATH");
            ::setenv("PATH", (pathPrefix + ":" + (path ? path : "")).c_str(), 1);
        }
        const std::string out = game.path() + "/player.out", err = game.path() + "/player.err";
        if (!std::freopen(out.c_str(), "a", stdout) || !std::freopen(err.c_str(), "a", stderr)) ::_exit(126);
        std::vector<char*> argv{const_cast<char*>(ZQ_PLAYER_PATH)};
        for (std::string& argument : playerArguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(ZQ_PLAYER_PATH, argv.data());
        ::_exit(127);
    }
}

void ZQSampleGamePlayerTest::stopPlayer() {
    if (player <= 0) return;
    ::kill(-player, SIGKILL);
    ::waitpid(player, nullptr, 0);
    player = -1;
}

bool ZQSampleGamePlayerTest::waitFor(const std::function<bool()>& condition, std::chrono::seconds usual,
                                     ZQWaitSite site) {
    const auto noteAt = std::chrono::steady_clock::now() + usual;
    bool noted = false;
    for (;;) {
        // The player's end is seen before the last look: what it did before it ended counts.
        const bool started = player > 0;
        const bool ended = started && !playerRuns();
        if (condition()) return true;
        if (ended) return false;
        if (!noted && std::chrono::steady_clock::now() >= noteAt) {
            noteLongWait(site, usual, playerLog());
            noted = true;
        }
        std::this_thread::sleep_for(kLookAgain);
    }
}

bool ZQSampleGamePlayerTest::watchFor(const std::function<bool()>& condition, std::chrono::milliseconds during) {
    const auto end = std::chrono::steady_clock::now() + during;
    do {
        if (condition()) return true;
        std::this_thread::sleep_for(kLookAgain);
    } while (std::chrono::steady_clock::now() < end);
    return condition();
}

bool ZQSampleGamePlayerTest::playerRuns() {
    if (player <= 0) return false;
    int status = 0;
    if (::waitpid(player, &status, WNOHANG) != player) return true;
    player = -1;
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return false;
}

bool ZQSampleGamePlayerTest::runsOnFor(std::chrono::milliseconds during) {
    return !watchFor([&] { return !playerRuns(); }, during);
}

// Only a shown window: the player makes its window hidden, then places and sizes it, and
// only then shows it, so that a hidden one's place and size are not yet the window's.
bool ZQSampleGamePlayerTest::findWindow() {
    const std::string id = zqtest::commandOutput(std::string("xdotool search --onlyvisible --name '") +
                                                 zqsample::kApplicationName + "' 2>/dev/null");
    if (id.empty()) return false;
    windowId = id.substr(0, id.find('\n'));
    std::istringstream geometry(zqtest::commandOutput("xdotool getwindowgeometry --shell " + windowId + " 2>/dev/null"));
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

int ZQSampleGamePlayerTest::waitForExit(std::chrono::seconds usual, ZQWaitSite site) {
    if (player > 0) waitFor([&] { return !playerRuns(); }, usual, site);
    return exitStatus;
}

zqtest::Rgba ZQSampleGamePlayerTest::pixelAt(float designX, float designY) {
    const auto [x, y] = window.toScreen(designX, designY);
    zqtest::XScreenShot shot;
    if (!shot.take({x, y, 1, 1})) return {0, 0, 0, 0};
    return shot.pixel(x, y);
}

std::pair<int, int> ZQSampleGamePlayerTest::seenBy(const ZQWorldCamera& camera, float x, float y, float z) const {
    constexpr float kPi = 3.14159265f, kFieldOfView = 60.0f;
    const float a = camera.pitchDegrees * kPi / 180.0f;
    const float dx = x - camera.x, dy = y - camera.y, dz = z - camera.z;
    const float up = dy * std::cos(a) + dz * std::sin(a);
    const float ahead = dy * std::sin(a) - dz * std::cos(a);
    const float t = std::tan(kFieldOfView * kPi / 360.0f);
    const float aspect = static_cast<float>(window.width) / static_cast<float>(window.height);
    const float ndcX = dx / (ahead * t * aspect), ndcY = up / (ahead * t);
    return {window.x + static_cast<int>((ndcX + 1.0f) / 2.0f * static_cast<float>(window.width)),
            window.y + static_cast<int>((1.0f - ndcY) / 2.0f * static_cast<float>(window.height))};
}

ZQPixelExtent ZQSampleGamePlayerTest::extentOf(const zqtest::XScreenShot& shot,
                                               const std::function<bool(const zqtest::Rgba&)>& kind) const {
    ZQPixelExtent extent;
    for (int y = window.y; y < window.y + window.height; ++y)
        for (int x = window.x; x < window.x + window.width; ++x) {
            if (!kind(shot.pixel(x, y))) continue;
            ++extent.count;
            extent.minX = std::min(extent.minX, x);
            extent.maxX = std::max(extent.maxX, x);
            extent.minY = std::min(extent.minY, y);
            extent.maxY = std::max(extent.maxY, y);
        }
    return extent;
}

ZQPixelExtent ZQSampleGamePlayerTest::shownExtent(zqsample::Color color) {
    zqtest::XScreenShot shot;
    if (!shot.take(windowArea())) return {};
    return extentOf(shot, [&](const zqtest::Rgba& pixel) { return showsColor(pixel, color); });
}

bool ZQSampleGamePlayerTest::standsStill(zqsample::Color color, ZQPixelExtent& standing) {
    standing = shownExtent(color);
    return standing.count > 0 && shownExtent(color) == standing;
}

bool ZQSampleGamePlayerTest::risenAbove(zqsample::Color color, const ZQPixelExtent& standing) {
    const ZQPixelExtent now = shownExtent(color);
    return now.count > 0 && now.maxY < standing.minY;
}

bool ZQSampleGamePlayerTest::keyLifts(const char* key, zqsample::Color color, std::chrono::seconds usual,
                                      ZQWaitSite site) {
    ZQPixelExtent standing;
    return pressUntil(keyInput(key), [&] { return standsStill(color, standing); },
                      [&] { return risenAbove(color, standing); }, usual, site);
}

// ---- inputs ----

std::string ZQSampleGamePlayerTest::pointerTo(std::pair<int, int> point) {
    return "mousemove " + std::to_string(point.first) + " " + std::to_string(point.second);
}

std::string ZQSampleGamePlayerTest::pointerAside() const { return pointerTo(window.toScreen(40, 600)); }

ZQInput ZQSampleGamePlayerTest::xdotoolInput(const std::string& down, const std::string& up,
                                             std::function<bool()> seenUp) {
    const auto send = [](const std::string& command) {
        if (!command.empty()) std::system(("xdotool " + command).c_str());
    };
    return {[send, down] { send(down); }, [send, up] { send(up); }, std::move(seenUp)};
}

ZQInput ZQSampleGamePlayerTest::keyInput(const std::string& key, std::function<bool()> seenUp) {
    return xdotoolInput(pointerAside() + " keydown " + key, "keyup " + key, std::move(seenUp));
}

ZQInput ZQSampleGamePlayerTest::keyTap(const std::string& key) { return xdotoolInput(pointerAside() + " key " + key); }

ZQInput ZQSampleGamePlayerTest::mouseButtonInput(int button, std::function<bool()> seenUp) {
    const std::string number = std::to_string(button);
    return xdotoolInput(pointerAside() + " mousedown " + number, "mouseup " + number, std::move(seenUp));
}

ZQInput ZQSampleGamePlayerTest::mouseHeldAt(std::pair<int, int> point) {
    return xdotoolInput(pointerTo(point) + " mousedown 1", "mouseup 1");
}

ZQInput ZQSampleGamePlayerTest::clickInput(const zqsample::Box& box) {
    return xdotoolInput(pointerTo(window.toScreen(box.x, box.y)) + " click 1");
}

ZQInput ZQSampleGamePlayerTest::clickBurst(const zqsample::Box& box, int clicks, int delayMs) {
    ZQInput burst = xdotoolInput(pointerTo(window.toScreen(box.x, box.y)) + " click --repeat " +
                                 std::to_string(clicks) + " --delay " + std::to_string(delayMs) + " 1");
    burst.againWhenPassedOver = false;
    return burst;
}

ZQInput ZQSampleGamePlayerTest::dragInput(std::pair<int, int> from, std::pair<int, int> to) {
    // Ten steps 30 ms apart, then one pixel back: the last move is too small to fling what
    // follows the pointer when it is let go.
    std::string down = pointerTo(from) + " mousedown 1";
    for (int step = 1; step <= 10; ++step)
        down += " " + pointerTo({from.first + (to.first - from.first) * step / 10,
                                 from.second + (to.second - from.second) * step / 10}) + " sleep 0.03";
    down += " " + pointerTo({to.first + (from.first < to.first ? -1 : 1), to.second});
    return xdotoolInput(down, "mouseup 1");
}

ZQInput ZQSampleGamePlayerTest::strokeInput(const std::vector<std::pair<int, int>>& points) {
    std::string stroke = pointerTo(points.front()) + " mousedown 1";
    for (size_t i = 1; i < points.size(); ++i) stroke += " " + pointerTo(points[i]);
    return xdotoolInput(stroke + " mouseup 1");
}

ZQInput ZQSampleGamePlayerTest::together(ZQInput first, ZQInput second) {
    ZQInput both = first;
    both.press = [first, second] {
        first.press();
        second.press();
    };
    both.release = [first, second] {
        second.release();
        first.release();
    };
    both.againWhenPassedOver = first.againWhenPassedOver && second.againWhenPassedOver;
    return both;
}

ZQInput ZQSampleGamePlayerTest::whileThePlayerIsHeld(ZQInput input) {
    const std::function<void()> press = input.press;
    input.press = [this, press] {
        ::kill(player, SIGSTOP);
        press();
        ::kill(player, SIGCONT);
    };
    return input;
}

ZQInput ZQSampleGamePlayerTest::waiterButton() {
    // The Waiter logs one line when it sees the button up after each loop it ran.
    return mouseButtonInput(
        3, [this] { return logCount(zqsample::kWaiterUpLog) >= logCount(zqsample::kWaiterLoopLog); });
}

// ---- the one way to press ----

bool ZQSampleGamePlayerTest::awaitRelease(ZQWaitSite site) {
    if (!unseenRelease) return true;
    if (!waitFor(unseenRelease, kUsualRelease, site)) return false;
    unseenRelease = nullptr;
    return true;
}

bool ZQSampleGamePlayerTest::pressUntil(const ZQInput& input, const std::function<bool()>& ready,
                                        const std::function<bool()>& answered, std::chrono::seconds usual,
                                        ZQWaitSite site) {
    for (;;) {
        // A player that ends meanwhile ends the wait: its release is never seen.
        if (!awaitRelease(site) || !waitFor(ready, usual, site)) return false;
        const size_t passedOverBefore = logCount(cocos2d::InputFrames::kPassedOverLog);
        input.press();
        bool seen = false;
        const bool came = waitFor([&] {
            seen = answered();
            return seen ||
                   (input.againWhenPassedOver && logCount(cocos2d::InputFrames::kPassedOverLog) > passedOverBefore);
        }, usual, site);
        input.release();
        unseenRelease = input.seenUp;
        if (seen) return true;
        if (!came) return false;
        const char* slash = std::strrchr(site.file, '/');
        std::fprintf(stderr,
                     "[e2e] the player passed over the press made at %s:%d (before its screen showed, says its "
                     "log); pressing again\n",
                     slash ? slash + 1 : site.file, site.line);
    }
}

bool ZQSampleGamePlayerTest::holdUntil(const ZQInput& input, const std::function<bool()>& condition,
                                       std::chrono::seconds usual, ZQWaitSite site) {
    return pressUntil(input, [] { return true; }, condition, usual, site);
}

bool ZQSampleGamePlayerTest::clickUntil(const zqsample::Box& box, zqsample::Color color,
                                        const std::function<bool()>& answered, ZQWaitSite site) {
    return pressUntil(clickInput(box), [&] { return boxShows(box, color); }, answered, kUsualAnswer, site);
}

bool ZQSampleGamePlayerTest::tapKeyUntil(const char* key, const std::function<bool()>& answered, ZQWaitSite site) {
    return holdUntil(keyTap(key), answered, kUsualAnswer, site);
}

void ZQSampleGamePlayerTest::click(const zqsample::Box& box) {
    const float probeX = box.x - box.width * 0.4f;
    zqsample::Color before{};
    pressUntil(clickInput(box), [&] {
        const zqtest::Rgba shown = pixelAt(probeX, box.y);
        before = {shown.r, shown.g, shown.b};
        return true;
    }, [&] { return !showsColor(pixelAt(probeX, box.y), before); }, kUsualAnswer);
}

bool ZQSampleGamePlayerTest::restartWhenTheRunIsOver() {
    using namespace zqsample;
    const auto overShows = [&] { return buttonShows(kRestartButton, kRestartColor); };
    if (!overShows()) return false;
    clickUntil(kRestartButton, kRestartColor, [&] { return !overShows(); });
    return true;
}

std::string ZQSampleGamePlayerTest::playerLog() const {
    std::ifstream in(game.path() + "/player.err");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t ZQSampleGamePlayerTest::logCount(const std::string& text) const {
    // A line the player wrote again and again in a row is there once, followed by the count of
    // its repeats ("the same line again N times", each a total so far).
    const std::string again = "the same line again ";
    std::istringstream log(playerLog());
    size_t count = 0;
    size_t inLine = 0;
    size_t repeats = 0;
    for (std::string line; std::getline(log, line);) {
        if (line.rfind(again, 0) == 0) {
            repeats = std::strtoul(line.c_str() + again.size(), nullptr, 10);
            continue;
        }
        count += inLine * repeats;
        repeats = 0;
        inLine = 0;
        for (size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + text.size())) ++inLine;
        count += inLine;
    }
    return count + inLine * repeats;
}

std::string ZQSampleGamePlayerTest::messageBoxWindow() {
    // Every top window under the game's title but the player's own (a message box has no
    // class to search by, so the window tree is read).
    std::istringstream tree(zqtest::commandOutput(std::string("xwininfo -root -children 2>/dev/null | grep '\"") +
                                                  zqsample::kApplicationName + "\"'"));
    for (std::string line; std::getline(tree, line);) {
        std::istringstream fields(line);
        std::string id;
        fields >> id;
        if (!id.empty() && std::stoul(id, nullptr, 16) != std::stoul(windowId)) return id;
    }
    return std::string();
}

bool ZQSampleGamePlayerTest::closeMessageBox(std::chrono::seconds usual, ZQWaitSite site) {
    std::string box;
    if (!waitFor([&] { return !(box = messageBoxWindow()).empty(); }, usual, site)) return false;
    // Its one button takes Return.
    std::system(("xdotool key --window " + box + " Return").c_str());
    return waitFor([&] { return messageBoxWindow().empty(); }, usual, site);
}

bool ZQSampleGamePlayerTest::askWindowToClose(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const bool sent = zqtest::sendWindowManagerClose(display, window);
    XCloseDisplay(display);
    return sent;
}
