#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "common/ZQLog.h"
#include "engine/platform/FileUtils.h"

using namespace cocos2d;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[4096];
        ASSERT_NE(::getcwd(buffer, sizeof(buffer)), nullptr);
        _previous = buffer;
        ASSERT_EQ(::chdir(folder.path().c_str()), 0);
        ::mkdir("data", 0700);
    }
    void TearDown() override { ASSERT_EQ(::chdir(_previous.c_str()), 0); }

    zqtest::TempFolder folder;
    FileUtils* files = FileUtils::getInstance();

private:
    std::string _previous;
};

}  // namespace

// Data files are binary: line ends and zero bytes come back untouched in every mode.
TEST_F(FileUtilsTest, ReadsWholeFilesAsBytesWhateverTheMode) {
    const std::string bytes("ab\r\n\0\x1a\xff\ncd", 10);
    folder.write("data/Keys.pack", bytes);
    for (const char* mode : {"rb", "rt", "r"}) {
        ssize_t size = -1;
        unsigned char* data = files->getFileData("data/Keys.pack", mode, &size);
        ASSERT_NE(data, nullptr) << mode;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), static_cast<size_t>(size)), bytes) << mode;
        free(data);
    }
    EXPECT_EQ(files->getStringFromFile("data/Keys.pack"), bytes);
}

TEST_F(FileUtilsTest, MissingAndEmptyFilesGiveNothing) {
    folder.write("data/data.pkg", "");
    for (const char* name : {"data/data.pkg", "data/missing.pkg", "data", ""}) {
        ssize_t size = -1;
        EXPECT_EQ(files->getFileData(name, "rb", &size), nullptr) << name;
        EXPECT_EQ(size, 0) << name;
    }
    EXPECT_TRUE(files->isFileExist("data/data.pkg"));
    EXPECT_FALSE(files->isFileExist("data/missing.pkg"));
    EXPECT_FALSE(files->isFileExist("data"));  // a folder is not a file
}

TEST_F(FileUtilsTest, FullPathsComeFromTheWorkingFolder) {
    std::string absolute = folder.write("icon.ico", "x");
    char real[4096];
    ASSERT_NE(::realpath(absolute.c_str(), real), nullptr);
    std::string full = files->fullPathForFilename("icon.ico");
    char realFull[4096];
    ASSERT_NE(::realpath(full.c_str(), realFull), nullptr);
    EXPECT_STREQ(realFull, real);
    EXPECT_EQ(files->fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files->fullPathForFilename("nothing.png"), "");
    EXPECT_TRUE(files->removeFile("icon.ico"));
    EXPECT_FALSE(files->isFileExist("icon.ico"));
}

// A name in the game folder is read only where it lands once every link on its way is
// followed: in the game folder. Each case builds its links in a fresh game folder beside a
// folder outside it, then reads a name as a data file (from the game folder, ".." taken as
// the system takes it) and as a resource that a game file in "data/" names (from that
// folder, ".." taken by its letters).
TEST_F(FileUtilsTest, NamesThatLeadOutOfTheGameFolderThroughLinksAreRefused) {
    namespace fs = std::filesystem;
    zqtest::TempFolder outside;
    outside.write("secret.txt", "secret");
    fs::create_directory(outside.file("dir"));
    outside.write("dir/secret.txt", "secret");
    const std::string outsideName = fs::path(outside.path()).filename().string();
    const auto link = [](const std::string& target, const std::string& name) { fs::create_symlink(target, name); };
    constexpr FileReadStatus kRead = FileReadStatus::kRead, kMissing = FileReadStatus::kMissing,
                             kOutside = FileReadStatus::kOutsideGameFolder;
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string path;  // from the game folder
        FileReadStatus status;
        std::string resource;  // from "data/"
        FileReadStatus resourceStatus;  // kOutsideGameFolder: the name is refused
    };
    const Case cases[] = {
        {"a link to a file outside", [&] { link(outside.file("secret.txt"), "data/a.txt"); }, "data/a.txt", kOutside,
         "a.txt", kOutside},
        {"a file in a linked folder outside", [&] { link(outside.file("dir"), "data/linked"); },
         "data/linked/secret.txt", kOutside, "linked/secret.txt", kOutside},
        {"a linked folder as the data folder",
         [&] {
             fs::remove_all("data");
             link(outside.file("dir"), "data");
         },
         "data/secret.txt", kOutside, "secret.txt", kOutside},
        {"links in a chain that ends outside",
         [&] {
             link(outside.file("secret.txt"), "data/far.txt");
             link("far.txt", "data/near.txt");
         },
         "data/near.txt", kOutside, "near.txt", kOutside},
        {"\"..\" after a linked folder", [&] { link(outside.file("dir"), "data/linked"); },
         "data/linked/../secret.txt", kOutside, "linked/../secret.txt", kMissing},
        {"\"..\" out of the game folder", [&] {}, "../" + outsideName + "/secret.txt", kOutside,
         "../../" + outsideName + "/secret.txt", kOutside},
        {"a link that leads nowhere", [&] { link(outside.file("nothing.txt"), "data/gone.txt"); }, "data/gone.txt",
         kMissing, "gone.txt", kMissing},
        {"a link inside the folder", [&] { link("own.txt", "data/mine.txt"); }, "data/mine.txt", kRead, "mine.txt",
         kRead},
        {"links in a chain that stays inside",
         [&] {
             link("own.txt", "data/second.txt");
             link("second.txt", "data/first.txt");
         },
         "data/first.txt", kRead, "first.txt", kRead},
        {"a linked folder inside, and \"..\" after it",
         [&] {
             fs::create_directories("data/deep/er");
             folder.write("data/deep/own.txt", "own");
             link("deep/er", "data/inner");
         },
         "data/inner/../own.txt", kRead, "inner/../own.txt", kRead},
    };
    std::vector<std::string> log;
    zqSetLogSink([&log](const std::string& line) { log.push_back(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("data");
        fs::create_directory("data");
        folder.write("data/own.txt", "own");
        c.make();
        log.clear();
        std::vector<uint8_t> bytes;
        EXPECT_EQ(files->readFile(c.path, bytes), c.status);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.status == kRead ? "own" : "");
        EXPECT_EQ(files->fullPathForFilename(c.path).empty(), c.status != kRead);
        const std::string refusal = "[FileUtils] leads outside the game folder, not read: " + c.path;
        EXPECT_EQ(std::count(log.begin(), log.end(), refusal) > 0, c.status == kOutside);

        const std::string named = files->resolveResourceName("data/atlas.plist", c.resource);
        EXPECT_EQ(named.empty(), c.resourceStatus == kOutside);
        if (!named.empty()) {
            EXPECT_EQ(files->readFile(named, bytes), c.resourceStatus);
        }
    }
    zqSetLogSink(nullptr);
}
