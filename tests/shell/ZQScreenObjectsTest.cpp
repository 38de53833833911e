// What the screens' runtime objects show: the loading bar's fill, score texts and the
// opacity of images and texts.
#include <gtest/gtest.h>

#include <cmath>

#include "game2d/ZQFadeOutChildren.h"
#include "game2d/ZQPObjectLoadingBar.h"
#include "game2d/ZQScoreText.h"
#include "services/ZQScoreStore.h"

namespace {

// The full bar is 400 wide, so each percent adds 4 and 50 gives 200. Progress outside 0 to 100 is
// held at the ends: -5 gives 0 and 140 gives 400.
TEST(ZQScreenObjectsTest, TheLoadingBarFillsWithTheProgress) {
    struct Row {
        int progress;
        float width;
    };
    for (const Row& row : {Row{0, 0.0f}, Row{50, 200.0f}, Row{100, 400.0f}, Row{-5, 0.0f}, Row{140, 400.0f}})
        EXPECT_EQ(ZQPObjectLoadingBar::fillWidth(row.progress), row.width) << row.progress;
}

// 0.5 * 0.5 * 255 is 63.75 and gives 63, not 64. NAN needs its own answer, since converting it to
// an integer is undefined in C++.
TEST(ZQScreenObjectsTest, OpacityIsTheClampedFactorTruncated) {
    EXPECT_EQ(zqOpacityByte(1.5f * 1.0f), 255);
    EXPECT_EQ(zqOpacityByte(0.5f * 0.5f), 63);
    EXPECT_EQ(zqOpacityByte(-0.2f), 0);
    EXPECT_EQ(zqOpacityByte(NAN), 0);
}

TEST(ZQScreenObjectsTest, ScoreTextsChooseTheEntryTheCounterAndTheAmount) {
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    // The store is shared by the whole process, so it is emptied here and again at the end.
    scores.clearAll();
    ZQScoreEntry& forest = scores.entry("Forest");
    forest.distance.current = 12.6f;
    forest.points.current = 30;
    forest.points.best = 90;
    scores.entry("Desert").points.current = 12;
    // Its running points stay 0, so the expected 42 can only come from adding Forest's 30 and
    // Desert's 12; best and total are read from this entry itself.
    ZQScoreEntry& global = scores.entry("");
    global.coins.total = 250;
    global.points.best = 400;
    struct Row {
        const char* world;
        const char* type;
        const char* amount;
        const char* text;
    };
    const Row rows[] = {
        {"Forest", "kScoreDistance", "kScoreCurrent", "13"},  // rounded to whole units
        {"Forest", "kScorePoints", "kScoreBest", "90"},
        {"kGlobal", "kScorePoints", "kScoreBest", "400"},
        {"kGlobal", "kScorePoints", "kScoreCurrent", "42"},  // the running points of every world
        {"kGlobal", "kScoreCoins", "kScoreTotal", "250"},
        {"Never Played", "kScorePoints", "kScoreCurrent", "0"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(zqScoreText(row.world, row.type, row.amount), row.text) << row.world << " " << row.type;
    scores.clearAll();
}

}  // namespace
