#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ZQXScreen.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/XvfbServer.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

// Where the pixels of one kind show in a shot of the window: their count and box.
struct ZQPixelExtent {
    int count = 0;
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    int width() const { return count > 0 ? maxX - minX + 1 : 0; }
    int centreX() const { return (minX + maxX) / 2; }
    bool operator==(const ZQPixelExtent& o) const {
        return count == o.count && minX == o.minX && maxX == o.maxX && minY == o.minY && maxY == o.maxY;
    }
};

// A perspective camera of the sample game's 3D worlds, 60 degrees high: where it stands
// and how far it looks down, in model units and degrees. Its picture fills the player's
// window, at the window's aspect.
struct ZQWorldCamera {
    float x, y, z, pitchDegrees;
};

// Where a wait was asked for, filled in at the call: a wait that goes on longer than usual
// says where it stands.
struct ZQWaitSite {
    ZQWaitSite(const char* file = __builtin_FILE(), int line = __builtin_LINE()) : file(file), line(line) {}
    const char* file;
    int line;
};

// One of the player's inputs as a test presses it: what presses it, what lets it go (nothing
// for a tap, which is let go as it is made: a click, a typed key, a stroke), and how the game
// shows that it has seen it let go. A game that reads an input once an update (a script's
// Input.isMouseButtonPressed) never sees a release that comes in the same reading as the
// next press, and takes that press for the one it already had; the player's own controls
// take presses and releases as events, in their order, and need no sign (seenUp empty).
// A press the player passes over on purpose (made before its screen showed, which its log
// says) is made again, unless the input is a burst that the player is meant to take as one
// press, passing the others over.
struct ZQInput {
    std::function<void()> press;
    std::function<void()> release;
    std::function<bool()> seenUp;
    bool againWhenPassedOver = true;
};

// What every end-to-end test of the sample game starts from: a private Xvfb, the sample
// game written into a fresh folder, and the real player started there (its standard output
// and error in player.out and player.err, its progress under user/, no sound device), then
// found as a window on the screen.
class ZQSampleGamePlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { stopPlayer(); }

    // Starts the player once the windows of an earlier one have gone from the screen.
    void startPlayer();
    // The whole process group: a message box runs in a process of its own.
    void stopPlayer();
    // Waits until the condition holds, however long a busy machine takes: no test fails for
    // being slow, and a run that is stuck is ended by CTest's timeout. Past `usual` (what a
    // quiet machine takes, with room to spare) one line on standard error says what is still
    // awaited, so that a run the timeout ends shows where it stood. False only when the
    // player ended before the condition held.
    bool waitFor(const std::function<bool()>& condition, std::chrono::seconds usual, ZQWaitSite site = {});
    // Looks for the condition for a while; false when it did not hold in that time. Only for
    // a try that is made again when it is missed (a jump that rose and landed between two
    // looks), or for what must not happen, which a slow machine may miss but never fails.
    bool watchFor(const std::function<bool()>& condition, std::chrono::milliseconds during);
    // Whether the player still runs; once it has ended, its exit status is kept for waitForExit.
    bool playerRuns();
    // Whether the player runs on for the whole time: it must not end.
    bool runsOnFor(std::chrono::milliseconds during);
    // Fills `window` with the player's window place; false until the window shows (placed).
    bool findWindow();
    // The exit status (128 for a signal), however long the player takes to end; -1 when no
    // player was started. Past `usual`, a line says that it is still awaited.
    int waitForExit(std::chrono::seconds usual, ZQWaitSite site = {});
    // Whether a pixel shows the colour, each channel within the tolerance.
    static bool showsColor(const zqtest::Rgba& pixel, zqsample::Color color, int tolerance = 16) {
        return std::abs(pixel.r - color.r) <= tolerance && std::abs(pixel.g - color.g) <= tolerance &&
               std::abs(pixel.b - color.b) <= tolerance;
    }
    // The part of the screen the player's window covers (the whole screen until the window is
    // found): what a look at the player reads.
    zqtest::ScreenArea windowArea() const { return {window.x, window.y, window.width, window.height}; }
    // The screen's pixel at a design point of the window; black when the screen cannot be read.
    zqtest::Rgba pixelAt(float designX, float designY);
    // Whether a button shows its colour near its left end, away from the text in its middle.
    bool buttonShows(const zqsample::Box& box, zqsample::Color color, int tolerance = 16) {
        return showsColor(pixelAt(box.x - box.width * 0.4f, box.y), color, tolerance);
    }
    // Whether a box (a button, a panel) shows its colour near its top left corner, away from
    // a text that fills its width.
    bool boxShows(const zqsample::Box& box, zqsample::Color color) {
        return showsColor(pixelAt(box.x - box.width * 0.45f, box.y + box.height * 0.4f), color);
    }
    // The screen pixel where the camera sees a point given in model units.
    std::pair<int, int> seenBy(const ZQWorldCamera& camera, float x, float y, float z) const;
    // Where the window's pixels of one kind show in the shot.
    ZQPixelExtent extentOf(const zqtest::XScreenShot& shot, const std::function<bool(const zqtest::Rgba&)>& kind) const;
    // Where the window shows the colour, in a fresh shot (nothing when the screen cannot be read).
    ZQPixelExtent shownExtent(zqsample::Color color);

    // Inputs as a person makes them, made with xdotool and pressed only through pressUntil
    // (and the helpers over it). There is no window manager to give focus: keys go to the
    // window under the pointer, which rests on the background for them. A key held down
    // until let go, or typed (down and up at once).
    ZQInput keyInput(const std::string& key, std::function<bool()> seenUp = {});
    ZQInput keyTap(const std::string& key);
    // A mouse button in X's numbering (1 left, 2 middle, 3 right) held down with the pointer
    // on the background; the left one held down at a screen point.
    ZQInput mouseButtonInput(int button, std::function<bool()> seenUp = {});
    ZQInput mouseHeldAt(std::pair<int, int> point);
    // A left click at the middle of a box given in design units.
    ZQInput clickInput(const zqsample::Box& box);
    // So many left clicks there, so many milliseconds apart: a burst that the player is meant
    // to take as one press.
    ZQInput clickBurst(const zqsample::Box& box, int clicks, int delayMs);
    // The left button pressed at `from` and dragged to `to` in small steps, coming to rest
    // there until let go, so that what follows the pointer sees it move and then stop.
    ZQInput dragInput(std::pair<int, int> from, std::pair<int, int> to);
    // A stroke with the left button down from the first point through the others, let go at
    // the last.
    ZQInput strokeInput(const std::vector<std::pair<int, int>>& points);
    // Both inputs as one: the first pressed first and let go last.
    static ZQInput together(ZQInput first, ZQInput second);
    // The input pressed while the player is held by a signal, so that it reads the whole press
    // at once when it runs on, however far apart a busy machine would have its frames fall.
    ZQInput whileThePlayerIsHeld(ZQInput input);
    // The right mouse button over the menu, which the sample's Waiter reads once an update:
    // each press it sees runs its loop once, and it logs when it sees the button up again
    // (counted over the player's log, which a test that ends the player inside the loop
    // starts afresh before the next start).
    ZQInput waiterButton();

    // The one way a test presses: once the game has seen the last input a test let go, and
    // `ready` holds, the input is pressed once and held until the game answers, however long
    // that takes, then let go. Only a press the player passed over on purpose is made again
    // (once it has seen the release), with a line on standard error saying so. False only
    // when the player ended first.
    bool pressUntil(const ZQInput& input, const std::function<bool()>& ready, const std::function<bool()>& answered,
                    std::chrono::seconds usual, ZQWaitSite site = {});
    // The input pressed and held until the condition holds, then let go.
    bool holdUntil(const ZQInput& input, const std::function<bool()>& condition, std::chrono::seconds usual,
                   ZQWaitSite site = {});
    bool holdKeyUntil(const char* key, const std::function<bool()>& condition, std::chrono::seconds usual,
                      ZQWaitSite site = {}) {
        return holdUntil(keyInput(key), condition, usual, site);
    }
    // A click on a button (a box in design units) once it shows its colour (boxShows), and
    // its answer awaited; a key typed, and its answer awaited.
    bool clickUntil(const zqsample::Box& box, zqsample::Color color, const std::function<bool()>& answered,
                    ZQWaitSite site = {});
    bool tapKeyUntil(const char* key, const std::function<bool()>& answered, ZQWaitSite site = {});
    // A click on a button whose answer is that it no longer shows as it did (its screen went,
    // it changed its look, or the player ended).
    void click(const zqsample::Box& box);
    // Waits until the game has seen the last input a test let go; false when the player
    // ended first.
    bool awaitRelease(ZQWaitSite site = {});
    // Whether the pixels of the colour stand still (at the same place in two looks), kept in
    // `standing`; and whether they show wholly above that place (screen rows grow downwards).
    bool standsStill(zqsample::Color color, ZQPixelExtent& standing);
    bool risenAbove(zqsample::Color color, const ZQPixelExtent& standing);
    // Holds the key, once the pixels of the colour stand still, until they show wholly above
    // where they stood: the key must lift them for as long as it is held.
    bool keyLifts(const char* key, zqsample::Color color, std::chrono::seconds usual, ZQWaitSite site = {});
    // When the runner world's game-over screen shows, presses its RESTART and waits until it
    // has gone: a run that ended by itself (a slow machine lets the game run on while a test
    // looks) goes on. False when no game-over screen showed.
    bool restartWhenTheRunIsOver();
    // Writes the sample game into the game folder again, with the options of the sample-game
    // writer (the player's progress under user/ is kept).
    void writeSampleGame(const std::string& options);
    // What the player has written to its error log so far.
    std::string playerLog() const;
    // How often a text appears in the player's error log, the counted repeats of a line
    // included.
    size_t logCount(const std::string& text) const;
    // Waits for a message box over the player's window (a window of its own under the
    // game's title), closes it with Return and waits until it has gone; false when the
    // player ended first.
    bool closeMessageBox(std::chrono::seconds usual, ZQWaitSite site = {});
    // The X window of a message box over the player's window, in hex; empty when none shows.
    std::string messageBoxWindow();
    // Sends the window what a window manager sends when its close button is pressed.
    static bool askWindowToClose(unsigned long window);

    zqtest::XvfbServer xvfb;
    zqtest::TempFolder game;
    pid_t player = -1;
    // The last player's exit status, once it has ended.
    int exitStatus = -1;
    zqsample::WindowPlace window;
    // The X window of the player, once found.
    std::string windowId;
    // A folder searched before the player's PATH (for stand-ins of desktop programs).
    std::string pathPrefix;
    // The folder the player starts in (the game's when empty) and its arguments.
    std::string startFolder;
    std::vector<std::string> playerArguments;

private:
    // The xdotool words that move the pointer to a screen point, or to the background.
    static std::string pointerTo(std::pair<int, int> point);
    std::string pointerAside() const;
    // An input pressed by one xdotool command and let go by another (none: a tap).
    static ZQInput xdotoolInput(const std::string& down, const std::string& up = "",
                                std::function<bool()> seenUp = {});

    // How the game shows that it has seen the last input a test let go; empty once it has,
    // or when the game needs no sign.
    std::function<bool()> unseenRelease;
};
