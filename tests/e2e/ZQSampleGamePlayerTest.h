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

// What every end-to-end test of the sample game starts from: a private Xvfb, the sample
// game written into a fresh folder, and the real player started there (its standard output
// and error in player.out and player.err, its progress under user/, no sound device), then
// found as a window on the screen.
class ZQSampleGamePlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { stopPlayer(); }

    void startPlayer();
    // The whole process group: a message box runs in a process of its own.
    void stopPlayer();
    bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit);
    // Fills `window` with the player's window place; false until the window is there.
    bool findWindow();
    // The exit status, or -1 when the player has not ended within the time.
    int waitForExit(std::chrono::seconds limit);
    // Whether a pixel shows the colour, each channel within the tolerance.
    static bool showsColor(const zqtest::Rgba& pixel, zqsample::Color color, int tolerance = 16) {
        return std::abs(pixel.r - color.r) <= tolerance && std::abs(pixel.g - color.g) <= tolerance &&
               std::abs(pixel.b - color.b) <= tolerance;
    }
    // The screen's pixel at a design point of the window; black when the screen cannot be read.
    zqtest::Rgba pixelAt(float designX, float designY);
    // Whether a button shows its colour near its left end, away from the text in its middle.
    bool buttonShows(const zqsample::Box& box, zqsample::Color color, int tolerance = 16) {
        return showsColor(pixelAt(box.x - box.width * 0.4f, box.y), color, tolerance);
    }
    // The screen pixel where the camera sees a point given in model units.
    std::pair<int, int> seenBy(const ZQWorldCamera& camera, float x, float y, float z) const;
    // Where the window's pixels of one kind show in the shot.
    ZQPixelExtent extentOf(const zqtest::XScreenShot& shot, const std::function<bool(const zqtest::Rgba&)>& kind) const;
    // Where the window shows the colour, in a fresh shot (nothing when the screen cannot be read).
    ZQPixelExtent shownExtent(zqsample::Color color);
    // Holds the key until the pixels of the colour have risen wholly above where they stood
    // (screen rows grow downwards); false when they have not within the time, or show nowhere.
    bool keyLifts(const char* key, zqsample::Color color, std::chrono::seconds limit);
    // A left click at the middle of a box given in design units.
    void click(const zqsample::Box& box);
    // A key held down until the condition holds (or the time is up), then let go: a press
    // and release sent at once may both fall in one frame of the player. The pointer rests
    // on the background first: there is no window manager to give focus.
    bool holdKeyUntil(const char* key, const std::function<bool()>& condition, std::chrono::seconds limit);
    // The same for a mouse button, in X's numbering (1 left, 2 middle, 3 right).
    bool holdMouseButtonUntil(int button, const std::function<bool()>& condition, std::chrono::seconds limit);
    // What the player has written to its error log so far.
    std::string playerLog() const;
    // How often a text appears in the player's error log, the counted repeats of a line
    // included.
    size_t logCount(const std::string& text) const;
    // Waits for a message box over the player's window (a window of its own under the
    // game's title), closes it with Return and waits until it has gone; false when none
    // came within the time.
    bool closeMessageBox(std::chrono::seconds limit);
    // The X window of a message box over the player's window, in hex; empty when none shows.
    std::string messageBoxWindow();

    zqtest::XvfbServer xvfb;
    zqtest::TempFolder game;
    pid_t player = -1;
    zqsample::WindowPlace window;
    // The X window of the player, once found.
    std::string windowId;
    // A folder searched before the player's PATH (for stand-ins of desktop programs).
    std::string pathPrefix;
    // The folder the player starts in (the game's when empty) and its arguments.
    std::string startFolder;
    std::vector<std::string> playerArguments;

private:
    // Sends `down` (an xdotool command) with the pointer on the background, waits for the
    // condition, then sends `up`.
    bool holdUntil(const std::string& down, const std::string& up, const std::function<bool()>& condition,
                   std::chrono::seconds limit);
};
