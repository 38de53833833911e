// The real player maps the zip and crypto libraries only for a game that comes as a
// package: the sample game with loose data reaches its menu without them, and the same game
// packed into data/data.pkg reaches its menu with both loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

namespace {

using namespace std::chrono_literals;

struct LibrariesCase {
    const char* name;
    bool package;
};

void PrintTo(const LibrariesCase& c, std::ostream* out) { *out << c.name; }

class ZQPackageLibrariesEndToEndTest : public ZQSampleGamePlayerTest,
                                       public ::testing::WithParamInterface<LibrariesCase> {
protected:
    // Whether a library of this soname is mapped into the player (the file mapped is the
    // soname itself or the versioned file it names).
    bool playerMaps(const std::string& soname) const {
        std::ifstream in("/proc/" + std::to_string(player) + "/maps");
        const std::string maps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(maps.empty()) << "the player's memory map cannot be read";
        return maps.find("/" + soname) != std::string::npos;
    }
};

TEST_P(ZQPackageLibrariesEndToEndTest, TheZipLibrariesAreLoadedOnlyForAPackage) {
    if (GetParam().package) {
        const std::string pack = "cd '" + game.path() + "' && '" ZQ_MAKE_PACKAGE_TOOL "' data data/data.pkg >/dev/null";
        ASSERT_EQ(std::system(pack.c_str()), 0);
        for (const auto& entry : std::filesystem::directory_iterator(game.path() + "/data"))
            if (entry.path().extension() == ".pack") std::filesystem::remove(entry.path());
    }
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 20s)) << playerLog();
    ASSERT_TRUE(waitFor([&] { return buttonShows(zqsample::kPlayButton, zqsample::kPlayColor); }, 30s)) << playerLog();
    EXPECT_EQ(playerMaps(ZQ_LIBZIP_SONAME), GetParam().package);
    EXPECT_EQ(playerMaps(ZQ_LIBCRYPTO_SONAME), GetParam().package);
}

INSTANTIATE_TEST_SUITE_P(Data, ZQPackageLibrariesEndToEndTest,
                         ::testing::Values(LibrariesCase{"Loose", false}, LibrariesCase{"Package", true}),
                         [](const ::testing::TestParamInfo<LibrariesCase>& info) { return std::string(info.param.name); });

}  // namespace
