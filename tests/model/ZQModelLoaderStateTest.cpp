/*
 * Steps a loader state by hand, without reading files, to fix its pack file names, its passes and
 * its progress figure. Phase 0 names attribute files, phase 1 connection files, and phase 2 is the
 * end, with no file name. nextPhase() moves on and returns the phase reached.
 */
#include <gtest/gtest.h>

#include "model/ZQModelLoaderState.h"

namespace {

TEST(ZQModelLoaderStateTest, NamesTheFileOfTheCurrentClassNumberAndPass) {
    ZQModelLoaderState state;
    EXPECT_EQ(state.packFileName(), "ZQModelGeneralSettings.0.attributes.pack");
    state.currentName = "ZQModelFont";
    state.fileNumber = 12;
    EXPECT_EQ(state.packFileName(), "ZQModelFont.12.attributes.pack");
    // Moving on also resets the class and number, so the name doesn't continue from
    // ZQModelFont.12.
    EXPECT_EQ(state.nextPhase(), 1);
    EXPECT_EQ(state.packFileName(), "ZQModelGeneralSettings.0.connections.pack");
    EXPECT_EQ(state.nextPhase(), 2);
    EXPECT_EQ(state.packFileName(), "");
}

TEST(ZQModelLoaderStateTest, EachPassStartsFromTheGeneralSettingsAndTheEndIsFinal) {
    ZQModelLoaderState state;
    state.currentName = "ZQModelSound";
    state.fileNumber = 3;
    state.loadedNames = {"ZQModelFont", "ZQModelSound"};
    state.firstOfPhase = false;
    state.nextPhase();
    EXPECT_EQ(state.currentName, "ZQModelGeneralSettings");
    EXPECT_EQ(state.fileNumber, 0);
    EXPECT_TRUE(state.loadedNames.empty());
    EXPECT_TRUE(state.firstOfPhase);
    EXPECT_EQ(state.loadingProgress(), 0) << "only the end sets progress";
    state.nextPhase();
    EXPECT_EQ(state.loadingProgress(), 100);
    // A marker: a restart would empty the set, so one remaining name proves the call left it
    // alone.
    state.loadedNames.insert("x");
    EXPECT_EQ(state.nextPhase(), 2);
    EXPECT_EQ(state.loadedNames.size(), 1u) << "nothing changes once finished";
}

TEST(ZQModelLoaderStateTest, ProgressIsHalfAPassPerClassShareAndNeverLeavesItsRange) {
    struct Case {
        size_t loaded;
        int phase;
        size_t classes;
        int expected;
    };
    // For 27 of 135, 27 * 50 / 135 is 10, and phase 1 adds 50 to make 60. For 67 the share is
    // 24.8, cut to 24.
    const Case cases[] = {
        {0, 0, 135, 0},     {1, 0, 135, 0},     {27, 0, 135, 10},   {67, 0, 135, 24},
        {135, 0, 135, 50},  {0, 1, 135, 50},    {27, 1, 135, 60},   {135, 1, 135, 100},
        // More package entries in a pass than there are classes: the pass stays at 50.
        {400, 0, 135, 50},  {400, 1, 135, 100},
    };
    for (const Case& c : cases) {
        ZQModelLoaderState state;
        // The names are numbered because a set would count equal ones once.
        for (size_t i = 0; i < c.loaded; ++i) state.loadedNames.insert("entry " + std::to_string(i));
        state.phase = c.phase;
        state.updateProgress(c.classes);
        EXPECT_EQ(state.loadingProgress(), c.expected) << c.loaded << " of " << c.classes << " in phase " << c.phase;
    }
}

}  // namespace
