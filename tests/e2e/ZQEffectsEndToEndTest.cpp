// The sample game's effects world in the real player, in a real window under a private
// Xvfb: the character arrives at the teleport's exit once, the water mirror below it shows
// it tinted by the game's shader (and untinted, without a crash, once the shader file is
// gone), the far side of the box beside the light stays dark, the particles move, the far
// background band drifts fewer pixels than the near one, a depth-sorted group draws its
// lower square over the upper one; walked right, the character meets
// the screen jump whose port, written with the world and read back, opens the BONUS screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ZQPAppDelegate.h"
#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/e2e/ZQXScreen.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/ChildProcess.h"
#include "tests/engine/support/XvfbServer.h"
#include "tools/sample_game/ZQSampleGameEffects.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

// Named: batched compiles put this file beside the player's end-to-end test.
namespace zqeffectse2e {

using namespace std::chrono_literals;
using namespace zqsample;

constexpr int kTolerance = 24;
constexpr double kPi = 3.14159265358979;
// A band whose tiles stand within this many pixels of where they stood has not moved.
constexpr double kBandStill = 2.0;
// How far, in pixels, the near band's move may be from the ratio of the far one's: a tile's
// edge shows at a whole pixel, and the far band's rounding is multiplied by the ratio.
constexpr double kBandTolerance = 10.0;

bool near(const zqtest::Rgba& pixel, Color color) {
    return std::abs(pixel.r - color.r) <= kTolerance && std::abs(pixel.g - color.g) <= kTolerance &&
           std::abs(pixel.b - color.b) <= kTolerance;
}
int brightness(const zqtest::Rgba& pixel) { return pixel.r + pixel.g + pixel.b; }

class ZQEffectsEndToEndTest : public ZQSampleGamePlayerTest {
protected:

    zqtest::XScreenShot shot() {
        zqtest::XScreenShot picture;
        EXPECT_TRUE(picture.take(windowArea()));
        return picture;
    }
    zqtest::Rgba pixelOf(const zqtest::XScreenShot& picture, float x, float y) const {
        const auto [sx, sy] = window.fieldToScreen(x, y);
        return picture.pixel(sx, sy);
    }
    // The pixels of a design box that pass the test.
    int countIn(const zqtest::XScreenShot& picture, const Box& box, const std::function<bool(const zqtest::Rgba&)>& test) const {
        const auto [left, top] = window.fieldToScreen(box.x - box.width / 2, box.y + box.height / 2);
        const auto [right, bottom] = window.fieldToScreen(box.x + box.width / 2, box.y - box.height / 2);
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) count += test(picture.pixel(x, y)) ? 1 : 0;
        return count;
    }
    int differencesIn(const zqtest::XScreenShot& a, const zqtest::XScreenShot& b, const Box& box) const {
        const auto [left, top] = window.fieldToScreen(box.x - box.width / 2, box.y + box.height / 2);
        const auto [right, bottom] = window.fieldToScreen(box.x + box.width / 2, box.y - box.height / 2);
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) count += std::abs(brightness(a.pixel(x, y)) - brightness(b.pixel(x, y))) > 30;
        return count;
    }
    // Screen x of each left edge of a band's tiles along its row.
    std::vector<int> tileEdges(const zqtest::XScreenShot& picture, float y, Color color) const {
        std::vector<int> edges;
        const int row = window.fieldToScreen(0, y).second;
        bool inTile = true;  // an edge at the window's border is no edge
        for (int x = window.x; x < window.x + window.width; ++x) {
            const bool tile = near(picture.pixel(x, row), color);
            if (tile && !inTile) edges.push_back(x);
            inTile = tile;
        }
        return edges;
    }
    // Where a band's tiles stand along its row, within the period in which they repeat (a
    // tile and its gap, in screen pixels): the left edges of the shot's tiles, folded into
    // the period and averaged round it. Nothing when no edge shows.
    std::optional<double> bandPhase(const zqtest::XScreenShot& picture, float y, Color color, double period) const {
        const std::vector<int> edges = tileEdges(picture, y, color);
        if (edges.empty()) return std::nullopt;
        double across = 0.0, along = 0.0;
        for (int edge : edges) {
            const double angle = 2.0 * kPi * edge / period;
            across += std::cos(angle);
            along += std::sin(angle);
        }
        const double phase = std::atan2(along, across) * period / (2.0 * kPi);
        return phase < 0.0 ? phase + period : phase;
    }
    bool bonusShown() {
        const auto [x, y] = window.toScreen(kBonusPanel.x - kBonusPanel.width / 2 + 20, kBonusPanel.y);
        return near(shot().pixel(x, y), kBonusColor);
    }
    void save(const zqtest::XScreenShot& picture, const std::string& name) {
        picture.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/" + name + ".png");
    }
    // Starts the player and enters the effects world from the menu.
    bool enterEffectsWorld() {
        startPlayer();
        if (!waitFor([&] { return findWindow(); }, 20s)) return false;
        return clickUntil(kEffectsButton, kEffectsColor, [&] {
            return countIn(shot(), kFxMirror, [](const zqtest::Rgba&) { return true; }) > 0 &&
                   near(pixelOf(shot(), kFxBox.x, kFxBox.y), kFxBoxColor);
        });
    }
    // Whether the player's latest launch (its log's last loading time) was slow enough that
    // the player leaves shadows out for the whole run; nullopt without a loading time.
    std::optional<bool> lastLaunchWasSlow() const {
        const std::string log = playerLog();
        const std::string mark = "[ZQPAppDelegate] loading time: ";
        const size_t at = log.rfind(mark);
        if (at == std::string::npos) return std::nullopt;
        return std::strtof(log.c_str() + at + mark.size(), nullptr) > ZQPAppDelegate::kSlowLaunchSeconds;
    }

};

const Box kAboveGround{kDesignWidth / 2, kFxGroundTop + 30.0f, kDesignWidth, 50.0f};

// The light's brightness: along its row on its open side, near it and near the edge of its
// glow (which fades out at 5/6 of its reach), and as far from it behind the box as on the
// open side; and below it beyond its reach, where the field shows its own dark (nothing
// moves there, unlike the trail that sweeps the row further left).
struct LightRow {
    int open, openEdge, behindTheBox, beyond;
};

TEST_F(ZQEffectsEndToEndTest, TheEffectsWorldShowsItsEffects) {
    // A launch that a loaded machine makes slow leaves shadows out for the whole run, as the
    // player means to: such a launch is started again, a few times at most. Should every
    // launch be slow, the light is checked for the whole unclipped range it then draws.
    constexpr int kLaunches = 3;
    bool shadows = false;
    for (int launch = 0; launch < kLaunches && !shadows; ++launch) {
        if (launch > 0) stopPlayer();
        ASSERT_TRUE(enterEffectsWorld()) << playerLog();
        const std::optional<bool> slow = lastLaunchWasSlow();
        ASSERT_TRUE(slow.has_value()) << "no loading time in the log\n" << playerLog();
        shadows = !*slow;
    }
    const auto isCharacter = [](const zqtest::Rgba& p) { return near(p, kFxCharacterColor); };
    const Box atStart{kFxCharacter.x, kFxCharacter.y, 60.0f, 40.0f};
    const Box pastExit{(kFxExitX - 30.0f + kDesignWidth) / 2.0f, kAboveGround.y, kDesignWidth - kFxExitX + 30.0f, kAboveGround.height};
    const auto lightRow = [&](const zqtest::XScreenShot& picture) {
        const auto at = [&](float dx, float dy) { return brightness(pixelOf(picture, kFxLightX + dx, kFxLightY + dy)); };
        return LightRow{at(-110.0f, 0.0f), at(-150.0f, 0.0f), at(110.0f, 0.0f), at(0.0f, -kFxLightReach - 20.0f)};
    };
    // With shadows the box's far side is darker than the open side; without, both sides are
    // lit alike. Either way the glow is whole on the open side, out to near its edge.
    const auto lightShows = [&](const LightRow& row) {
        const bool sides = shadows ? row.open > row.behindTheBox + 60 : std::abs(row.open - row.behindTheBox) <= 30;
        return sides && row.open > row.beyond + 60 && row.openEdge > row.beyond + 60;
    };
    // The world's first frames come at the machine's pace: the checks below read one picture
    // taken once the character has passed the teleport and the light has been drawn.
    zqtest::XScreenShot first;
    waitFor([&] {
        first = shot();
        return countIn(first, pastExit, isCharacter) > 0 && lightShows(lightRow(first));
    }, 20s);
    save(first, "effects");

    // The teleport: the character shows once, from the exit on, and no longer at the start.
    EXPECT_EQ(countIn(first, atStart, isCharacter), 0) << "the character is still at the entrance";
    const int characterPixels = countIn(first, pastExit, isCharacter);
    EXPECT_GT(characterPixels, 0) << "the character did not arrive at the exit";
    EXPECT_EQ(countIn(first, kAboveGround, isCharacter), characterPixels) << "a character elsewhere";
    const float scale = window.scale();
    EXPECT_LE(characterPixels, kFxCharacter.width * kFxCharacter.height * scale * scale * 1.2f) << "more than one character";

    // The mirror shows the character below the ground, its colours mixed with the water's
    // blue.
    const auto isTinted = [](const zqtest::Rgba& p) { return p.b > p.r + 20 && p.b > p.g + 40 && p.r > 40; };
    EXPECT_GT(countIn(first, kFxMirror, isTinted), 100) << "no tinted reflection in the mirror";
    EXPECT_EQ(countIn(first, kFxMirror, isCharacter), 0) << "an untinted reflection";

    // The light: as far from it on the box's far side as on its open side, darker (without
    // shadows, as bright); its glow whole on the open side.
    const LightRow row = lightRow(first);
    EXPECT_TRUE(lightShows(row)) << (shadows ? "shadows" : "no shadows (every launch was slow)") << ": open side "
                                 << row.open << ", near the glow's edge " << row.openEdge << ", behind the box "
                                 << row.behindTheBox << ", below the light beyond its reach " << row.beyond;

    // Particles move.
    const Box fountain{kFxParticlesX, kFxParticlesY + 100.0f, 240.0f, 260.0f};
    EXPECT_TRUE(waitFor([&] { return differencesIn(first, shot(), fountain) > 20; }, 5s)) << "the particles stand still";

    // The bands drift at their speeds, the far one slower: between any two frames the near
    // band has moved kFxNearSpeed / kFxFarSpeed times as far as the far one. A shot shows
    // where a band stands only within the period of its tiles, so the moves are compared up
    // to whole periods, which holds however far apart two shots come: each later shot is
    // compared with the first, until eight have shown the bands moved (a busy machine may
    // draw no frame between two shots).
    const double period = (2.0 * kFxTileWidth - 1.0) * window.scale();
    const double ratio = kFxNearSpeed / kFxFarSpeed;
    const auto folded = [period](double distance) { return distance - period * std::round(distance / period); };
    const std::optional<double> farFrom = bandPhase(first, kFxFarY, kFxFarColor, period);
    const std::optional<double> nearFrom = bandPhase(first, kFxNearY, kFxNearColor, period);
    ASSERT_TRUE(farFrom && nearFrom) << "a band shows no tile";
    int compared = 0;
    EXPECT_TRUE(waitFor([&] {
        const zqtest::XScreenShot later = shot();
        const std::optional<double> farTo = bandPhase(later, kFxFarY, kFxFarColor, period);
        const std::optional<double> nearTo = bandPhase(later, kFxNearY, kFxNearColor, period);
        if (!farTo || !nearTo) return false;
        const double farMoved = folded(*farTo - *farFrom), nearMoved = folded(*nearTo - *nearFrom);
        if (std::abs(farMoved) < kBandStill && std::abs(nearMoved) < kBandStill) return false;
        const double mismatch = folded(nearMoved - ratio * farMoved);
        EXPECT_LE(std::abs(mismatch), kBandTolerance)
            << "far band moved " << farMoved << " pixels, near band " << nearMoved << " (of a period of " << period
            << "): not " << ratio << " times as far";
        if (std::abs(mismatch) > kBandTolerance) save(later, "effects-bands");
        return ++compared == 8;
    }, 20s)) << "the bands stood still";
    // The group draws the lower of its two overlapping squares in front.
    const float overlapX = (kFxGroupUpper.x + kFxGroupLower.x) / 2, overlapY = (kFxGroupUpper.y + kFxGroupLower.y) / 2;
    EXPECT_TRUE(near(pixelOf(first, kFxGroupUpper.x - 15, kFxGroupUpper.y), kFxUpperColor)) << "no upper square";
    EXPECT_TRUE(near(pixelOf(first, overlapX, overlapY), kFxLowerColor)) << "the upper square is in front";
    EXPECT_TRUE(playerRuns());
}

// The world node's own port to the BONUS screen survives the game data: the character
// walked into the screen jump of that name opens the screen over the world.
TEST_F(ZQEffectsEndToEndTest, TheScreenJumpOpensTheScreenOfItsPort) {
    ASSERT_TRUE(enterEffectsWorld()) << playerLog();
    std::this_thread::sleep_for(500ms);
    ASSERT_FALSE(bonusShown());
    EXPECT_TRUE(holdKeyUntil("Right", [&] { return bonusShown(); }, 20s)) << playerLog();
    save(shot(), "effects-screen-jump");
    EXPECT_TRUE(playerRuns());
}

// Without the game's shader the reflection is drawn untinted, and the player goes on.
TEST_F(ZQEffectsEndToEndTest, WithoutTheShaderFileTheReflectionIsUntinted) {
    std::filesystem::remove(game.path() + "/" + kReflectionShaderPath);
    ASSERT_TRUE(enterEffectsWorld()) << playerLog();
    zqtest::XScreenShot picture;
    EXPECT_TRUE(waitFor([&] {
        picture = shot();
        return countIn(picture, kFxMirror, [](const zqtest::Rgba& p) { return near(p, kFxCharacterColor); }) > 100;
    }, 10s)) << "no untinted reflection in the mirror";
    save(picture, "effects-untinted");
    EXPECT_TRUE(playerRuns());
}

}  // namespace zqeffectse2e
