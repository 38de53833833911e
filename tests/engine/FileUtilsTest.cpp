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

// A name from a game's data is judged by its letters alone, and links are followed wherever
// they lead: a game laid out with its data and scripts on another disk (links to folders
// elsewhere) reads as one that holds them, while a name that climbs out by ".." is refused,
// even where a link would lead to the same place, and even into a folder beside the game's
// whose name begins with the game folder's own ("../Game2/x" from "Game", which a prefix
// comparison of paths lets through). Each row reads a name as a data file (from the game
// folder) and as a resource that "data/atlas.plist" names (from its folder).
TEST_F(FileUtilsTest, NamesAreJudgedByTheirLettersAndLinksAreFollowedWhereverTheyLead) {
    namespace fs = std::filesystem;
    ASSERT_EQ(::chdir("/"), 0);
    fs::remove_all(folder.file("data"));
    // <root>/Game (the game folder), <root>/Game2 beside it, <root>/Elsewhere with the data.
    for (const char* made : {"Game", "Game2", "Elsewhere/data", "Elsewhere/scripts"})
        fs::create_directories(folder.file(made));
    folder.write("Game/own.txt", "own");
    folder.write("Game2/x.txt", "beside");
    folder.write("Elsewhere/secret.txt", "elsewhere");
    folder.write("Elsewhere/data/own.txt", "linked");
    folder.write("Elsewhere/data/a name  with spaces .txt", "spaced");
    folder.write("Elsewhere/data/Grüße, ñandú, 東京.txt", "letters");
    folder.write("Elsewhere/scripts/init.js", "script");
    fs::create_symlink("../Elsewhere/data", folder.file("Game/data"));
    fs::create_symlink(folder.file("Elsewhere/scripts"), folder.file("Game/scripts"));
    fs::create_symlink("../secret.txt", folder.file("Elsewhere/data/up.txt"));
    fs::create_symlink(folder.file("Elsewhere/none.txt"), folder.file("Elsewhere/data/gone.txt"));
    fs::create_symlink("/dev/zero", folder.file("Elsewhere/data/zero"));
    ASSERT_EQ(::chdir(folder.file("Game").c_str()), 0);

    constexpr FileReadStatus kRead = FileReadStatus::kRead, kMissing = FileReadStatus::kMissing,
                             kNotRegular = FileReadStatus::kNotRegular, kOutside = FileReadStatus::kOutsideGameFolder;
    struct Case {
        const char* name;
        std::string path;  // from the game folder
        std::string resource;  // named in data/atlas.plist
        FileReadStatus status;  // of both
        const char* bytes;  // what a read gives
    };
    const Case cases[] = {
        {"a data folder linked elsewhere", "data/own.txt", "own.txt", kRead, "linked"},
        {"a scripts folder linked by its absolute path", "scripts/init.js", "../scripts/init.js", kRead, "script"},
        {"a link in the linked folder that leads further out", "data/up.txt", "up.txt", kRead, "elsewhere"},
        {"\"..\" after a linked folder, taken by its letters", "data/../own.txt", "../own.txt", kRead, "own"},
        {"a name with spaces", "data/a name  with spaces .txt", "a name  with spaces .txt", kRead, "spaced"},
        {"a name of non-ASCII letters", "data/Grüße, ñandú, 東京.txt", "Grüße, ñandú, 東京.txt", kRead, "letters"},
        {"a leading \"./\"", "./data/own.txt", "./own.txt", kRead, "linked"},
        {"a leading \"./\" that then climbs out", "./../Game2/x.txt", "./../../Game2/x.txt", kOutside, ""},
        {"a link that leads nowhere", "data/gone.txt", "gone.txt", kMissing, ""},
        {"a link to a device", "data/zero", "zero", kNotRegular, ""},
        {"\"../\" into a folder beside whose name begins with the game's", "../Game2/x.txt", "../../Game2/x.txt",
         kOutside, ""},
        {"\"../\" to a file a link also reaches", "../Elsewhere/secret.txt", "../../Elsewhere/secret.txt", kOutside,
         ""},
        {"\"../\" out and back in", "../Game/own.txt", "../../Game/own.txt", kOutside, ""},
    };
    std::vector<std::string> log;
    zqSetLogSink([&log](const std::string& line) { log.push_back(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        std::vector<uint8_t> bytes;
        EXPECT_EQ(files->readFile(c.path, bytes), c.status);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
        EXPECT_EQ(checkRegularFile(c.path), c.status);
        EXPECT_EQ(files->fullPathForFilename(c.path).empty(), c.status != kRead);
        const std::string refusal = "[FileUtils] leads outside the game folder, not read: " + c.path;
        EXPECT_EQ(std::count(log.begin(), log.end(), refusal) > 0, c.status == kOutside);

        const std::string named = files->resolveResourceName("data/atlas.plist", c.resource);
        EXPECT_EQ(named.empty(), c.status == kOutside);
        if (!named.empty()) {
            EXPECT_EQ(files->readFile(named, bytes), c.status);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
        }
    }
    // An absolute name in a game file is refused too, wherever it leads.
    EXPECT_EQ(files->resolveResourceName("data/atlas.plist", folder.file("Game/own.txt")), "");
    zqSetLogSink(nullptr);
}

// Missing means that nothing stands at the name: no entry, or a link that leads nowhere. A
// file that is there but cannot be had (a folder, a pipe, a link loop, a file in the place of
// a folder on its way, which is named) is told apart, by the one look that every reader
// asking for an optional file makes, and by the reads, which name it with its cause; the look
// itself writes nothing.
TEST_F(FileUtilsTest, OnlyANameWhereNothingStandsIsMissing) {
    namespace fs = std::filesystem;
    folder.write("data/file.txt", "bytes");
    fs::create_directory("data/folder");
    ASSERT_EQ(::mkfifo("data/pipe", 0600), 0);
    fs::create_symlink("gone.txt", "data/dangling");
    fs::create_symlink("loop", "data/loop");
    struct Case {
        const char* name;
        FileReadStatus status;
        const char* line;  // the read's log line, before the name; null: none
        const char* explained;
    };
    const Case cases[] = {
        {"data/file.txt", FileReadStatus::kRead, nullptr, "was read"},
        {"data/absent.txt", FileReadStatus::kMissing, nullptr, "is missing"},
        {"data/absent/below.txt", FileReadStatus::kMissing, nullptr, "is missing"},
        {"data/file.txt/below", FileReadStatus::kFailed, "[FileUtils] cannot read (data/file.txt is not a folder): ",
         "cannot be read: data/file.txt is not a folder"},
        {"data/file.txt/deeper/below", FileReadStatus::kFailed,
         "[FileUtils] cannot read (data/file.txt is not a folder): ", "cannot be read: data/file.txt is not a folder"},
        {"data/dangling", FileReadStatus::kMissing, nullptr, "is missing"},
        {"data/folder", FileReadStatus::kNotRegular, "[FileUtils] not a regular file, not read: ",
         "is not a regular file (a folder, a pipe or a device stands in its place)"},
        {"data/pipe", FileReadStatus::kNotRegular, "[FileUtils] not a regular file, not read: ",
         "is not a regular file (a folder, a pipe or a device stands in its place)"},
        {"data/loop", FileReadStatus::kFailed, "[FileUtils] cannot read (Too many levels of symbolic links): ",
         "cannot be read: Too many levels of symbolic links"},
    };
    std::vector<std::string> log;
    zqSetLogSink([&log](const std::string& line) { log.push_back(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_EQ(lookAtFile(c.name), c.status);
        EXPECT_EQ(lookAtFile(folder.file(c.name)), c.status) << "by its absolute path";
        EXPECT_TRUE(log.empty());
        std::vector<uint8_t> bytes;
        EXPECT_EQ(files->readFile(c.name, bytes), c.status);
        EXPECT_EQ(log, c.line ? std::vector<std::string>{c.line + std::string(c.name)} : std::vector<std::string>{});
        EXPECT_EQ(explainFileReadStatus(c.status, c.name), c.explained);
        EXPECT_EQ(files->isFileExist(c.name), c.status == FileReadStatus::kRead);
    }
    zqSetLogSink(nullptr);
}
