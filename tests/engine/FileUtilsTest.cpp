#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "TempFolder.h"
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
