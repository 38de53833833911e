// A game laid out with links, as on another disk or by a packaged install (the real player
// under a private Xvfb): the game folder's data/ and scripts/ are links to folders elsewhere,
// and the game runs as one that holds them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/engine/TempFolder.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

namespace {

using namespace std::chrono_literals;

class ZQLinkedGameFolderEndToEndTest : public ZQSampleGamePlayerTest {};

// Its data load (the menu shows and answers), its start-up scripts run, and nothing is
// refused on the way.
TEST_F(ZQLinkedGameFolderEndToEndTest, AGameWhoseDataAndScriptsAreLinksElsewhereRuns) {
    namespace fs = std::filesystem;
    zqtest::TempFolder elsewhere;
    for (const char* linked : {"data", "scripts"}) {
        fs::rename(game.path() + "/" + linked, elsewhere.file(linked));
        fs::create_symlink(elsewhere.file(linked), game.path() + "/" + linked);
    }
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
    ASSERT_TRUE(waitFor([&] { return buttonShows(zqsample::kPlayButton, zqsample::kPlayColor); }, 30s)) << playerLog();
    EXPECT_EQ(logCount("Screen On Enter: Menu"), 1u) << playerLog();
    EXPECT_EQ(logCount("outside the game folder"), 0u) << playerLog();
    EXPECT_EQ(logCount("file evaluation error"), 0u) << playerLog();
    click(zqsample::kExitButton);
    EXPECT_EQ(waitForExit(20s), 0) << playerLog();
}

}  // namespace
