// The sample game's effects world in the real player, in a real window under a private
// Xvfb: Space fires the character's shots, and the first to reach the enemy in their way
// takes it down and goes with it; the SIGN button placed in the world darkens while pressed
// (never showing its "Image Selected") and is there again, with the enemy, when the world is
// entered again, although its "Interval" would show it at the first build only on a
// screen. Every wait lasts as long as the player runs: CTest's timeout tells a stuck player
// from a slow one.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/e2e/ZQXScreen.h"
#include "tools/sample_game/ZQSampleGameEffects.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

// Named: batched compiles put this file beside the other end-to-end tests.
namespace zqshotse2e {

using namespace std::chrono_literals;
using namespace zqsample;

constexpr int kTolerance = 24;

class ZQShotsAndWorldButtonEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    zqtest::XScreenShot picture() {
        zqtest::XScreenShot shot;
        EXPECT_TRUE(shot.take(windowArea()));
        return shot;
    }
    // The pixels of a box of the field that show the colour.
    int countIn(const zqtest::XScreenShot& shot, const Box& box, Color color) const {
        const auto [left, top] = window.fieldToScreen(box.x - box.width / 2, box.y + box.height / 2);
        const auto [right, bottom] = window.fieldToScreen(box.x + box.width / 2, box.y - box.height / 2);
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) count += showsColor(shot.pixel(x, y), color, kTolerance) ? 1 : 0;
        return count;
    }
    int area(const Box& box) const {
        const float s = window.scale();
        return static_cast<int>(box.width * s) * static_cast<int>(box.height * s);
    }
    bool enemyStands(const zqtest::XScreenShot& shot) const { return countIn(shot, kFxEnemy, kFxEnemyColor) > area(kFxEnemy) / 3; }
    // The sign's colour away from its middle.
    zqtest::Rgba signPixel(const zqtest::XScreenShot& shot) const {
        const auto [x, y] = window.fieldToScreen(kFxSign.x - kFxSign.width * 0.35f, kFxSign.y);
        return shot.pixel(x, y);
    }
    // From the menu into the effects world, once the enemy shows: the sign, placed with it,
    // shows in the same picture when it is there.
    bool enterEffectsWorld(ZQWaitSite site = {}) {
        return clickUntil(kEffectsButton, kEffectsColor, [&] { return enemyStands(picture()); }, site);
    }
    void save(const zqtest::XScreenShot& shot, const std::string& name) {
        shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/" + name + ".png");
    }
};

TEST_F(ZQShotsAndWorldButtonEndToEndTest, ShotsTakeDownTheEnemyAndTheWorldsButtonIsThereAtEveryEntry) {
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
    ASSERT_TRUE(enterEffectsWorld()) << playerLog();
    const zqtest::XScreenShot entered = picture();
    save(entered, "shots-entered");
    ASSERT_TRUE(showsColor(signPixel(entered), kFxSignColor, kTolerance)) << "no button in the world";

    // Shots: Space held until the enemy has gone and a shot has shown on its way (the first
    // shot may reach the enemy between two looks; the next ones follow it). A shot beyond
    // the enemy while it stands went through it, and ends the wait.
    const float pathLeft = kFxExitX + 60.0f, enemyLeft = kFxEnemy.x - kFxEnemy.width / 2.0f;
    const Box towardsEnemy{(pathLeft + enemyLeft) / 2.0f, kFxCharacter.y, enemyLeft - pathLeft, 3.0f * kShotHeight};
    const float beyondLeft = kFxEnemy.x + kFxEnemy.width;
    const Box beyondEnemy{(beyondLeft + kDesignWidth) / 2.0f, kFxCharacter.y, kDesignWidth - beyondLeft, 3.0f * kShotHeight};
    EXPECT_EQ(countIn(entered, towardsEnemy, kShotColor), 0) << "a shot before Space";
    bool shotSeen = false, passedAStandingEnemy = false;
    zqtest::XScreenShot last;
    EXPECT_TRUE(holdKeyUntil("space", [&] {
        last = picture();
        const bool stands = enemyStands(last);
        shotSeen = shotSeen || countIn(last, towardsEnemy, kShotColor) > 0;
        if (stands && countIn(last, beyondEnemy, kShotColor) > 0) {
            passedAStandingEnemy = true;
            save(last, "shots-through-the-enemy");
        }
        return passedAStandingEnemy || (shotSeen && !stands);
    }, 20s)) << playerLog();
    save(last, "shots-enemy-down");
    EXPECT_FALSE(passedAStandingEnemy) << "a shot flew through the enemy";
    EXPECT_FALSE(enemyStands(last)) << "the shots left the enemy standing";
    if (!enemyStands(last)) {
        EXPECT_FALSE(watchFor([&] { return enemyStands(picture()); }, 1s)) << "the enemy came back in the same play";
    }

    // The sign: held, its image darkened and not its Image Selected.
    zqtest::XScreenShot held;
    zqtest::Rgba pressed{};
    EXPECT_TRUE(holdUntil(mouseHeldAt(window.fieldToScreen(kFxSign.x, kFxSign.y)), [&] {
        held = picture();
        return !showsColor(pressed = signPixel(held), kFxSignColor, kTolerance);
    }, 10s)) << playerLog();
    save(held, "shots-sign-pressed");
    EXPECT_TRUE(showsColor(pressed, selectedColor(kFxSignColor), kTolerance))
        << "pressed, the sign shows " << int(pressed.r) << ", " << int(pressed.g) << ", " << int(pressed.b);
    EXPECT_FALSE(showsColor(pressed, kFxSignImageSelectedColor, kTolerance)) << "a world button showed its Image Selected";
    EXPECT_TRUE(waitFor([&] { return showsColor(signPixel(picture()), kFxSignColor, kTolerance); }, 10s))
        << "released, the sign stays dark";

    // Out of the world to the menu and in again: the sign's section is placed again, and so
    // are the sign and the enemy.
    ASSERT_TRUE(clickUntil(kFxPauseButton, kPauseColor, [&] { return buttonShows(kMenuButton, kMenuColor); })) << playerLog();
    ASSERT_TRUE(clickUntil(kMenuButton, kMenuColor, [&] { return buttonShows(kEffectsButton, kEffectsColor); })) << playerLog();
    ASSERT_TRUE(enterEffectsWorld()) << playerLog();
    const zqtest::XScreenShot again = picture();
    save(again, "shots-entered-again");
    EXPECT_TRUE(showsColor(signPixel(again), kFxSignColor, kTolerance)) << "the second entry has no button in the world";
    EXPECT_TRUE(playerRuns());
}

}  // namespace zqshotse2e
