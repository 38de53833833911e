/*
 * Checks how the player's window is sized and scaled, by comparing three functions' results for
 * plain numbers with expected values, so no window is opened.
 */
#include "app/ZQPWindowMode.h"

#include <gtest/gtest.h>

namespace {

using cocos2d::ResolutionPolicy;

TEST(ZQPWindowModeTest, TheWindowedFrameIsHalfTheMonitorInTheGamesOrientation) {
    struct Row {
        int monitorWidth, monitorHeight, orientation;
        float width, height;
    };
    // Orientations 0 and 2 swap the halved sides: 1920x1080 halves to 960x540 and becomes 540x960.
    for (const Row& row : {Row{1920, 1080, 1, 960, 540}, Row{1920, 1080, 0, 540, 960}, Row{1920, 1080, 2, 540, 960},
                           Row{1366, 768, 1, 683, 384}}) {
        const cocos2d::Size frame = zqWindowedFrameSize(row.monitorWidth, row.monitorHeight, row.orientation);
        // Exact float comparison works here because each monitor side is even, as 1366 / 2 = 683.
        EXPECT_EQ(frame.width, row.width) << row.monitorWidth << " " << row.orientation;
        EXPECT_EQ(frame.height, row.height) << row.monitorWidth << " " << row.orientation;
    }
}

TEST(ZQPWindowModeTest, ScreenAdjustmentChoosesTheResolutionPolicy) {
    struct Row {
        int adjustment, orientation;
        float width, height;
        ResolutionPolicy policy;
    };
    // Adjustment 3 goes by the long side over the short: 1136 / 640 = 1.775 fixes the short side
    // (height in landscape, width in portrait), while 1024 / 768 = 1.33 fixes the long one.
    const Row rows[] = {
        {0, 1, 1136, 640, ResolutionPolicy::NO_BORDER},
        {1, 1, 1136, 640, ResolutionPolicy::FIXED_HEIGHT},
        {2, 0, 640, 1136, ResolutionPolicy::FIXED_WIDTH},
        {3, 1, 1136, 640, ResolutionPolicy::FIXED_HEIGHT},  // 1.775 counts as long
        {3, 1, 1024, 768, ResolutionPolicy::FIXED_WIDTH},
        {3, 0, 640, 1136, ResolutionPolicy::FIXED_WIDTH},
        {3, 0, 768, 1024, ResolutionPolicy::FIXED_HEIGHT},
        {9, 1, 1136, 640, ResolutionPolicy::FIXED_HEIGHT},  // unknown values choose as 3 does
    };
    for (const Row& row : rows)
        EXPECT_EQ(zqResolutionPolicyFor(row.adjustment, row.orientation, row.width, row.height), row.policy)
            << row.adjustment << " " << row.orientation << " " << row.width << "x" << row.height;
}

// Orientation 2 shares the portrait size with 0, so testing for non-zero instead of 1 would break
// it.
TEST(ZQPWindowModeTest, DesignSizeIsLandscapeOnlyForOrientationOne) {
    EXPECT_EQ(zqDesignSizeFor(1), cocos2d::Size(1136, 640));
    EXPECT_EQ(zqDesignSizeFor(0), cocos2d::Size(640, 1136));
    EXPECT_EQ(zqDesignSizeFor(2), cocos2d::Size(640, 1136));
}

}  // namespace
