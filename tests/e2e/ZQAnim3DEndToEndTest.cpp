// The sample game's animation world in the real player (a real window under a private
// Xvfb): the skinned character stands in view and its arm, moved by a looping clip through
// its skeleton, puts the character's pixels somewhere else from one picture to a later one
// while its body stays; with the left button held in the world, the script turns it to its
// idle clip and the arm stands still.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/e2e/ZQXScreen.h"
#include "tools/sample_game/ZQSampleGameAnim3D.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

namespace {

using namespace std::chrono_literals;
using namespace zqsample;

constexpr int kAnimTolerance = 24;

bool animColourNear(const zqtest::Rgba& pixel, Color color) {
    return std::abs(pixel.r - color.r) <= kAnimTolerance && std::abs(pixel.g - color.g) <= kAnimTolerance &&
           std::abs(pixel.b - color.b) <= kAnimTolerance;
}

class ZQAnim3DEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    // Which pixels of the window show the character's colour, apart for the left of the
    // middle (the body, which stands still: the camera looks at the character's origin) and
    // the right (where the arm swings).
    struct Picture {
        std::vector<bool> left, right;
        size_t count = 0;
    };
    Picture picture() {
        zqtest::XScreenShot shot;
        Picture picture;
        if (!shot.take(windowArea())) return picture;
        const int middle = window.x + window.width / 2 - 2;
        for (int y = window.y; y < window.y + window.height; ++y)
            for (int x = window.x; x < window.x + window.width; ++x) {
                const bool on = animColourNear(shot.pixel(x, y), kAnimCharacterColor);
                (x < middle ? picture.left : picture.right).push_back(on);
                picture.count += on ? 1 : 0;
            }
        return picture;
    }
};

TEST_F(ZQAnim3DEndToEndTest, TheSkinnedCharactersArmMovesBetweenTwoPictures) {
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 30s)) << playerLog();
    ASSERT_TRUE(waitFor([&] { return buttonShows(kAnimButton, kAnimColor, kAnimTolerance); }, 30s))
        << "the menu's ANIM button never showed";
    click(kAnimButton);

    // The character shows (a body of several hundred pixels at any window size), its body
    // stays where it is and its arm moves from one picture to a later one.
    const bool moved = waitFor(
        [&] {
            const Picture first = picture();
            std::this_thread::sleep_for(300ms);
            const Picture later = picture();
            return first.count > 400 && later.count > 400 && first.left == later.left && first.right != later.right;
        },
        30s);
    EXPECT_TRUE(moved) << "the character never showed with its arm moving\n" << playerLog();
    EXPECT_NE(playerLog().find("Compiling Shader for: MaterialUnlitSkin"), std::string::npos) << playerLog();

    // Holding the left button in the world (away from the character) turns it to its idle
    // clip: the wave stops and the arm then stands still from one picture to a later one.
    ASSERT_TRUE(holdUntil(mouseHeldAt(window.toScreen(kDesignWidth * 0.05f, kDesignHeight * 0.05f)),
                          [&] { return playerLog().find(kAnimIdleLog) != std::string::npos; }, 20s))
        << playerLog();
    const bool still = waitFor(
        [&] {
            const Picture first = picture();
            std::this_thread::sleep_for(300ms);
            const Picture later = picture();
            return first.count > 400 && first.left == later.left && first.right == later.right;
        },
        20s);
    EXPECT_TRUE(still) << "the arm kept moving in the idle clip\n" << playerLog();
}

}  // namespace
