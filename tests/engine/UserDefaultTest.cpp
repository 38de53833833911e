#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/ZQLog.h"
#include "engine/base/UserDefault.h"
#include "tests/engine/support/ChildProcess.h"

using namespace cocos2d;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("ZQ_USER_DATA_DIR", folder.path().c_str(), 1);
        UserDefault::destroyInstance();
        zqSetLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        zqSetLogSink(nullptr);
        UserDefault::destroyInstance();
        ::unsetenv("ZQ_USER_DATA_DIR");
    }
    static UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }

    zqtest::TempFolder folder;
    std::vector<std::string> logLines;
};

}  // namespace

// Keys come from game data (screen names): spaces, slashes, markup characters, non-ASCII.
TEST_F(UserDefaultTest, ValuesRoundTripUnderAnyKey) {
    const std::vector<std::string> keys = {"ZQP_Scores", "ScreenPlayed-Main Menu", "a/b\\c", "<x y=\"1\">&amp;",
                                           "Écran — 日本", "line\nbreak", "123", " "};
    UserDefault* store = UserDefault::getInstance();
    for (size_t i = 0; i < keys.size(); ++i) store->setStringForKey(keys[i].c_str(), "value " + keys[i]);
    store->setIntegerForKey("ZQP_Inventory_count", -42);
    store->setBoolForKey("ZQP_fullscreen", true);
    store->setBoolForKey("ZQP_removeAds", false);
    ASSERT_TRUE(store->flush());

    store = reopen();
    for (const std::string& key : keys) EXPECT_EQ(store->getStringForKey(key.c_str()), "value " + key) << key;
    EXPECT_EQ(store->getIntegerForKey("ZQP_Inventory_count"), -42);
    EXPECT_TRUE(store->getBoolForKey("ZQP_fullscreen"));
    EXPECT_FALSE(store->getBoolForKey("ZQP_removeAds", true));
    EXPECT_EQ(UserDefault::getXMLFilePath(), folder.file("UserDefault.xml"));
}

TEST_F(UserDefaultTest, MissingKeysGiveEmptyZeroAndFalse) {
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store->getStringForKey("nothing"), "");
    EXPECT_EQ(store->getIntegerForKey("nothing"), 0);
    EXPECT_FALSE(store->getBoolForKey("nothing"));
    EXPECT_EQ(store->getIntegerForKey("nothing", 7), 7);
}

// Without a flush nothing reaches the file; purging drops unsaved values.
TEST_F(UserDefaultTest, OnlyFlushWrites) {
    UserDefault::getInstance()->setStringForKey("k", "v");
    EXPECT_EQ(reopen()->getStringForKey("k"), "");
    EXPECT_TRUE(folder.read("UserDefault.xml").empty());
}

TEST_F(UserDefaultTest, UnreadableStoreReadsEmptyAndIsKeptUntilTheNextSave) {
    const std::vector<std::string> broken = {"", "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"a\" val",
                                             std::string("\0\0\0garbage", 10), "<other/>"};
    for (const std::string& content : broken) {
        folder.write("UserDefault.xml", content);
        logLines.clear();
        UserDefault* store = reopen();
        EXPECT_EQ(store->getStringForKey("a"), "");
        EXPECT_EQ(logLines.size(), 1u);
        store->setStringForKey("b", "new");
        EXPECT_EQ(folder.read("UserDefault.xml"), content);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(reopen()->getStringForKey("b"), "new");
    }
}

TEST_F(UserDefaultTest, FolderFollowsTheDataHomeAndTheSafeApplicationName) {
    ::unsetenv("ZQ_USER_DATA_DIR");
    ::setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
    struct Case { const char* name; const char* folder; };
    const Case cases[] = {{"My Game", "My Game"}, {"a/b:c", "a_b_c"}, {"..", "ZQPlayer"}, {"", "ZQPlayer"}};
    for (const Case& c : cases) {
        UserDefault::setApplicationName(c.name);
        EXPECT_EQ(UserDefault::getXMLFilePath(), folder.path() + "/" + c.folder + "/UserDefault.xml") << c.name;
    }
    UserDefault::setApplicationName("My Game");
    UserDefault* store = reopen();
    store->setIntegerForKey("n", 1);
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(folder.read("My Game/UserDefault.xml").empty());
    ::unsetenv("XDG_DATA_HOME");
    UserDefault::setApplicationName("ZQPlayer");
}

// A save killed at any moment leaves a store that reads, holding at least what the last
// completed flush wrote (or the one in flight, when the kill came just after its rename).
TEST_F(UserDefaultTest, KillDuringFlushNeverLosesTheLastSave) {
    std::mt19937 random(12345);
    const std::string padding(4000, 'p');
    int saved = 0;  // what the store held before this round's child started
    for (int round = 0; round < 40; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t self = ::getpid();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            zqtest::dieWithParent(self, SIGKILL);
            ::close(pipeFds[0]);
            UserDefault* store = UserDefault::getInstance();
            for (int i = store->getIntegerForKey("counter") + 1; i < 1000000; ++i) {
                store->setIntegerForKey("counter", i);
                store->setStringForKey("payload", std::to_string(i) + padding);
                if (!store->flush()) ::_exit(2);
                if (::write(pipeFds[1], &i, sizeof(i)) != static_cast<ssize_t>(sizeof(i))) ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        ::usleep(std::uniform_int_distribution<unsigned>(0, 30000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int lastDone = saved, value = 0;
        while (::read(pipeFds[0], &value, sizeof(value)) == static_cast<ssize_t>(sizeof(value))) lastDone = value;
        ::close(pipeFds[0]);

        logLines.clear();
        UserDefault* store = reopen();
        EXPECT_TRUE(logLines.empty()) << "round " << round << ": the store did not read";
        int counter = store->getIntegerForKey("counter");
        EXPECT_GE(counter, lastDone) << "round " << round;
        EXPECT_LE(counter, lastDone + 1) << "round " << round;
        if (counter > 0) {
            EXPECT_EQ(store->getStringForKey("payload"), std::to_string(counter) + padding);
        }
        saved = counter;
    }
}
