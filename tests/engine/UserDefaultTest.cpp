#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "common/ZQLimits.h"
#include "common/ZQLog.h"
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
        UserDefault::setFileSizeLimit(zq::limits::kMaxStoreBytes);
        ::unsetenv("ZQ_USER_DATA_DIR");
    }
    static UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    size_t fileBytes() const { return std::filesystem::file_size(folder.file("UserDefault.xml")); }
    // The names of the store files kept aside so far.
    std::vector<std::string> keptAside() const { return folder.namesStartingWith("UserDefault.xml.damaged-"); }
    bool logged(const std::string& text) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // A fresh store holding "other" and "SettingsJS" = "old", saved; the bytes of its file.
    size_t startWithOldSettings() {
        std::filesystem::remove(folder.file("UserDefault.xml"));
        UserDefault* store = reopen();
        store->setStringForKey("other", "kept");
        store->setStringForKey("SettingsJS", "old");
        EXPECT_TRUE(store->flush());
        return fileBytes();
    }
    // Sets "SettingsJS" and saves; then checks that a fresh reader reads the whole file,
    // holding the value when it was stored and "old" when it was refused.
    void expectSettingsRoundTrip(const std::string& text, bool stored) {
        logLines.clear();
        UserDefault* store = UserDefault::getInstance();
        EXPECT_EQ(store->setStringForKey("SettingsJS", text), stored);
        EXPECT_EQ(logged("is refused"), !stored);
        EXPECT_TRUE(store->getStringForKey("SettingsJS") == (stored ? text : "old")) << "in memory";
        ASSERT_TRUE(store->flush());
        EXPECT_LE(fileBytes(), UserDefault::fileSizeLimit());
        logLines.clear();
        store = reopen();
        EXPECT_TRUE(logLines.empty()) << "the file did not read whole: " << logLines.front();
        EXPECT_TRUE(store->getStringForKey("SettingsJS") == (stored ? text : "old")) << "on disk";
        EXPECT_EQ(store->getStringForKey("other"), "kept");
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

// A damaged store file: the entries whose whole tag was read are kept (a value cut short
// is not), one line says so, the file stays as it is until the next save, which first
// keeps it aside under a name of its own and says where. Each row is the smallest file
// that shows one kind of damage.
TEST_F(UserDefaultTest, DamagedStoreKeepsItsReadableEntriesAndIsKeptAsideAtTheNextSave) {
    const std::string head = "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"a\" value=\"1\"/>";
    struct Case {
        const char* name;
        std::string content;
        std::map<std::string, std::string> kept;
        std::string special = "";  // "fifo" or "folder" instead of a file of the content
    };
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"junk", std::string("\0\0\0garbage", 10), {}},
        {"another root", "<other><entry key=\"a\" value=\"1\"/></other>", {}},
        {"cut inside a value", head + "<entry key=\"b\" value=\"12", {{"a", "1"}}},
        {"cut after a value", head + "<entry key=\"b\" value=\"12\"", {{"a", "1"}}},
        {"cut inside the root's end", head + "<entry key=\"b\" value=\"2\"/></userDef", {{"a", "1"}, {"b", "2"}}},
        {"a named pipe", "", {}, "fifo"},
        {"a folder", "", {}, "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("UserDefault.xml");
        std::filesystem::remove_all(path);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove_all(entry);
        if (c.special == "fifo") ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else if (c.special == "folder") std::filesystem::create_directory(path);
        else folder.write("UserDefault.xml", c.content);
        logLines.clear();
        UserDefault* store = reopen();
        for (const auto& [key, value] : c.kept) EXPECT_EQ(store->getStringForKey(key.c_str(), "<none>"), value) << key;
        EXPECT_EQ(store->entryCount(), c.kept.size());
        ASSERT_FALSE(logLines.empty());
        EXPECT_NE(logLines.back().find("damaged"), std::string::npos) << logLines.back();
        EXPECT_NE(logLines.back().find(path), std::string::npos) << logLines.back();
        if (c.special.empty()) {
            EXPECT_EQ(folder.read("UserDefault.xml"), c.content) << "nothing written before a save";
        }

        store->setStringForKey("new", "x");
        ASSERT_TRUE(store->flush());
        const std::vector<std::string> aside = keptAside();
        ASSERT_EQ(aside.size(), 1u);
        if (c.special.empty()) {
            EXPECT_EQ(folder.read(aside[0]), c.content);
        }
        EXPECT_TRUE(logged(folder.file(aside[0]))) << "the log says where the damaged file is";

        logLines.clear();
        store = reopen();
        EXPECT_TRUE(logLines.empty()) << "the new file reads";
        EXPECT_EQ(store->getStringForKey("new"), "x");
        EXPECT_EQ(store->entryCount(), c.kept.size() + 1);
        store->setStringForKey("again", "y");
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(keptAside().size(), 1u) << "a sound file is not kept aside";
    }
}

// A reader that could not take back a value it read asks for the file to be kept: the
// file as read is kept aside at the next flush, and only then (nothing is written before),
// with a line saying where and why; once. A damaged file asked for again is kept once, as
// damaged; with no file on disk there is nothing to keep, and the flush goes through.
TEST_F(UserDefaultTest, AFileItsReaderAsksForIsKeptAsideAtTheNextSave) {
    const std::string sound =
        "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"a\" value=\"1\"/></userDefaultRoot>";
    struct Case {
        const char* name;
        const char* content;  // null: no file
        const char* because;  // what the line of the kept file says
        bool askingLogged;    // a damaged file has said already that it is kept aside
    };
    const Case cases[] = {
        {"a sound file", sound.c_str(), "its value could not be taken back", true},
        {"a damaged file", "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"a\" value=\"1\"/>", "damaged",
         false},
        {"no file", nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry);
        if (c.content) folder.write("UserDefault.xml", c.content);
        UserDefault* store = reopen();
        logLines.clear();
        store->keepFileAsideAtNextFlush("its value could not be taken back");
        EXPECT_EQ(logged("[UserDefault] the store file is kept aside at the next save (its value could not be taken "
                         "back): " + UserDefault::getXMLFilePath()),
                  c.askingLogged);
        store->setStringForKey("a", "2");
        if (c.content) {
            EXPECT_EQ(folder.read("UserDefault.xml"), c.content) << "nothing written before the save";
        }

        ASSERT_TRUE(store->flush());
        ASSERT_TRUE(store->flush());
        const std::vector<std::string> aside = keptAside();
        ASSERT_EQ(aside.size(), c.content ? 1u : 0u);
        if (c.content) {
            EXPECT_EQ(folder.read(aside[0]), c.content);
            EXPECT_TRUE(logged("[UserDefault] the store file (" + std::string(c.because) + ") is kept as " +
                               folder.file(aside[0])));
        }
        EXPECT_EQ(reopen()->getStringForKey("a"), "2");
    }
}

// At most three copies are kept aside, damaged files and files asked for alike: before
// another is kept, the oldest goes, never the first copy of a trouble that goes on, which
// holds the store from before it. Which is the oldest, the names tell, however quickly copies
// come (several in one second are numbered) and whatever time an earlier copy's name gives
// (one of a clock put back, here a name of the year 9999: the copies kept after it are named
// after it). Only the store's own copies count: files of other names, files of a copy's name
// that hold no store (500 of them in a row), and a folder kept in the place of the store file,
// are neither counted nor removed, and a store file of which nothing reads is kept aside only
// while fewer than three such files are there, and begins no trouble: it holds no progress.
//
// Each step is a start that saves: 'F' a store of its own cut short, 'C' the file the start
// before saved, cut short, 'J' a file of which nothing reads, 'S' the file the start before
// saved, sound, whose reader takes its values back (the trouble is over), 'R' the same whose
// reader does not say so (the trouble goes on), 'N' no file at all. After each save the
// copies there are named by what they hold: "start <n>" the file start <n> found, else the
// label of an earlier copy.
TEST_F(UserDefaultTest, AtMostThreeCopiesAreKeptAsideTheOldestGoingFirst) {
    ASSERT_EQ(UserDefault::kCopiesKeptAside, 3u);
    const std::string prefix = "UserDefault.xml.damaged-";
    const auto cutStore = [](const std::string& label) {
        return "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"label\" value=\"" + label;
    };
    struct Case {
        const char* name;
        std::string starts;
        std::vector<std::pair<std::string, std::string>> earlier;  // copies of earlier runs: name, label
        size_t foreign;  // files of a copy's name that hold other text
        std::vector<std::vector<std::string>> kept;
    };
    const std::vector<Case> cases = {
        {"none before",
         "FFFFF",
         {},
         0,
         {{"start 1"},
          {"start 1", "start 2"},
          {"start 1", "start 2", "start 3"},
          {"start 1", "start 3", "start 4"},
          {"start 1", "start 4", "start 5"}}},
        {"earlier ones, one named in the year 9999",
         "FFF",
         {{"20200101-000000", "first"}, {"20200101-000000-2", "second"}, {"99991231-235959", "late"}},
         0,
         {{"second", "late", "start 1"}, {"late", "start 1", "start 2"}, {"start 1", "start 2", "start 3"}}},
        {"500 files of a copy's name holding other text",
         "FFFF",
         {},
         500,
         {{"start 1"}, {"start 1", "start 2"}, {"start 1", "start 2", "start 3"}, {"start 1", "start 3", "start 4"}}},
        {"nothing reads", "JJJJJ", {}, 0,
         {{"start 1"}, {"start 1", "start 2"}, {"start 1", "start 2", "start 3"}, {"start 1", "start 2", "start 3"},
          {"start 1", "start 2", "start 3"}}},
        {"damaged again at every start: the first copy stays",
         "FCCCCC",
         {},
         0,
         {{"start 1"},
          {"start 1", "start 2"},
          {"start 1", "start 2", "start 3"},
          {"start 1", "start 3", "start 4"},
          {"start 1", "start 4", "start 5"},
          {"start 1", "start 5", "start 6"}}},
        {"a damage that ends, and a new one whose first copy stays",
         "FCSCCCC",
         {},
         0,
         {{"start 1"},
          {"start 1", "start 2"},
          {"start 1", "start 2"},
          {"start 1", "start 2", "start 4"},
          {"start 2", "start 4", "start 5"},
          {"start 4", "start 5", "start 6"},
          {"start 4", "start 6", "start 7"}}},
        {"a sound start that does not end the trouble", "FCRCCCC", {}, 0,
         {{"start 1"},
          {"start 1", "start 2"},
          {"start 1", "start 2"},
          {"start 1", "start 2", "start 4"},
          {"start 1", "start 4", "start 5"},
          {"start 1", "start 5", "start 6"},
          {"start 1", "start 6", "start 7"}}},
        {"no file at one start of the trouble", "FNCCC", {}, 0,
         {{"start 1"}, {"start 1"}, {"start 1", "start 3"}, {"start 1", "start 3", "start 4"},
          {"start 1", "start 4", "start 5"}}},
        {"a file of which nothing reads at one start of the trouble", "FJCCC", {}, 0,
         {{"start 1"},
          {"start 1", "start 2"},
          {"start 1", "start 2", "start 3"},
          {"start 1", "start 2", "start 3", "start 4"},
          {"start 1", "start 2", "start 4", "start 5"}}},
        // Copies kept after it take its time and numbers of ten digits, which are read back:
        // counted, and removed in their turn.
        {"an earlier one numbered 999999999 in the year 9999", "FFFF", {{"99991231-235959-999999999", "high"}}, 0,
         {{"high", "start 1"},
          {"high", "start 1", "start 2"},
          {"start 1", "start 2", "start 3"},
          {"start 1", "start 3", "start 4"}}},
    };
    const std::vector<std::string> others = {prefix + "notes", prefix + "20200101-000000-x", prefix + "20200101-0000",
                                             "UserDefault.xml.old"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove_all(entry);
        for (const auto& [name, label] : c.earlier) folder.write(prefix + name, cutStore(label));
        for (const std::string& name : others) folder.write(name, "not a copy");
        const auto foreignName = [&](size_t n) { return prefix + "20200101-000000-" + std::to_string(n); };
        const auto foreignText = [](size_t n) { return "other text " + std::to_string(n); };
        std::vector<std::string> foreign;
        for (size_t n = 1; n <= c.foreign; ++n) foreign.push_back(folder.write(foreignName(n), foreignText(n)));
        std::filesystem::create_directory(folder.file(prefix + "20190101-000000"));
        std::vector<std::string> found;  // the store file each start found
        for (size_t start = 0; start < c.starts.size(); ++start) {
            SCOPED_TRACE("start " + std::to_string(start + 1));
            const char how = c.starts[start];
            std::string file = folder.read("UserDefault.xml");
            if (how == 'F') file = cutStore("start " + std::to_string(start + 1));
            if (how == 'J') file = "start " + std::to_string(start + 1);
            if (how == 'C') file = file.substr(0, file.find("</userDefaultRoot>"));
            found.push_back(how == 'N' ? std::string() : file);
            if (how == 'N')
                std::filesystem::remove(folder.file("UserDefault.xml"));
            else
                folder.write("UserDefault.xml", file);
            logLines.clear();
            UserDefault* store = reopen();
            const bool sound = how == 'S' || how == 'R' || how == 'N';
            EXPECT_EQ(logged("damaged"), !sound);
            EXPECT_EQ(store->fileReadSound(), how == 'S' || how == 'R');
            if (how == 'S') store->endTrouble();
            store->setIntegerForKey("start", static_cast<int>(start + 1));
            ASSERT_TRUE(store->flush());
            std::vector<std::string> kept;
            for (const std::string& name : keptAside()) {
                const std::string path = folder.file(name);
                if (!std::filesystem::is_regular_file(path) || folder.read(name) == "not a copy" ||
                    std::find(foreign.begin(), foreign.end(), path) != foreign.end())
                    continue;
                const std::string bytes = folder.read(name);
                std::string label = bytes;
                const auto at = std::find(found.begin(), found.end(), bytes);
                if (at != found.end()) label = "start " + std::to_string(at - found.begin() + 1);
                for (const auto& [earlierName, earlierLabel] : c.earlier)
                    if (bytes == cutStore(earlierLabel)) label = earlierLabel;
                kept.push_back(label);
            }
            std::vector<std::string> expected = c.kept[start];
            std::sort(kept.begin(), kept.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(kept, expected);
            if (how == 'J' && start >= 3) {
                EXPECT_TRUE(logged("is not kept aside but saved over: nothing of it reads as a store"));
            }
        }
        for (const std::string& name : others) EXPECT_EQ(folder.read(name), "not a copy") << name;
        size_t foreignLeft = 0;
        for (size_t n = 1; n <= foreign.size(); ++n)
            foreignLeft += folder.read(foreignName(n)) == foreignText(n);
        EXPECT_EQ(foreignLeft, foreign.size()) << "files of a copy's name holding other text left as they were";
        EXPECT_TRUE(std::filesystem::is_directory(folder.file(prefix + "20190101-000000")));
    }
}

// The first copy of a trouble is named in a note beside the store, and in the store under its
// own key: each outlasts what becomes of the other. A store of an earlier build names it under
// a key of its own kind: that key is read as the store's. A note that is there but names no
// copy of the store's (a file gone, a file of other text, a name outside the folder, no line
// end, a link) is told in the log, and the store's key is read instead; a key or a note that
// names no copy begins no trouble. Each row starts from three copies of an earlier run, and a
// store naming one of them (or a note), then three starts that find the store damaged: the
// copy named stays only when it is a first copy.
TEST_F(UserDefaultTest, TheFirstCopyIsNamedInANoteBesideTheStoreAndInTheStore) {
    const std::string prefix = "UserDefault.xml.damaged-";
    const std::string oldest = prefix + "20200101-000000", middle = prefix + "20200101-000001",
                      newest = prefix + "20200101-000002";
    const auto storeNaming = [](const std::string& key, const std::string& name) {
        return "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"" + key + "\" value=\"" + name +
               "\"/><entry key=\"a\" value=\"1\"/></userDefaultRoot>";
    };
    struct Case {
        const char* name;
        std::string key;     // the store's key naming the copy; empty: none
        std::string keyNames;  // the copy the key names
        std::string note;    // what the note beside the store says; empty: no note
        bool link;           // the note is a link to the oldest copy
        bool stays;          // whether the oldest copy is still there after the three starts
        bool noteTold;       // whether the log tells of a note that names no copy
    };
    const std::string gone = prefix + "20200101-000009";
    const Case cases[] = {
        {"a key of an earlier build", "KeptAside-first-settings", oldest, "", false, true, false},
        {"the other key of an earlier build", "KeptAside-first-damaged", oldest, "", false, true, false},
        {"the store's own key", "KeptAside-first-copy", oldest, "", false, true, false},
        {"a note", "", "", oldest + "\n", false, true, false},
        {"a note naming a file gone", "", "", gone + "\n", false, false, true},
        {"a note naming a file of other text", "", "", prefix + "notes\n", false, false, true},
        {"a note naming a file outside the folder", "", "", "../" + oldest + "\n", false, false, true},
        {"a note without its line's end", "", "", oldest, false, false, true},
        {"a note that is a link", "", "", "", true, false, true},
        {"a note naming a file gone, the store naming the copy", "KeptAside-first-copy", oldest, gone + "\n", false,
         true, true},
        {"a note that is a link, the store naming the copy", "KeptAside-first-copy", oldest, "", true, true, true},
        {"a key naming a file gone", "KeptAside-first-settings", gone, "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove_all(entry);
        for (const std::string& copy : {oldest, middle, newest})
            folder.write(copy, storeNaming("label", copy));
        folder.write(prefix + "notes", "other text");
        folder.write("UserDefault.xml", storeNaming(c.key.empty() ? "b" : c.key, c.keyNames));
        if (!c.note.empty()) folder.write("UserDefault.xml.first-copy", c.note);
        if (c.link) std::filesystem::create_symlink(oldest, folder.file("UserDefault.xml.first-copy"));
        logLines.clear();
        UserDefault* store = reopen();
        EXPECT_EQ(store->firstCopyOfTrouble(), c.stays ? oldest : "");
        EXPECT_EQ(logged("the note beside the store names no copy the player can read"), c.noteTold);
        ASSERT_TRUE(store->flush());
        const std::string saved = folder.read("UserDefault.xml");
        if (c.stays) {
            EXPECT_NE(saved.find("<entry key=\"KeptAside-first-copy\" value=\"" + oldest + "\""), std::string::npos)
                << saved;
            EXPECT_EQ(saved.find("KeptAside-first-"), saved.rfind("KeptAside-first-")) << "one key: " << saved;
            EXPECT_EQ(folder.read("UserDefault.xml.first-copy"), oldest + "\n");
        } else {
            EXPECT_EQ(saved.find("KeptAside-first-"), std::string::npos) << saved;
            EXPECT_FALSE(std::filesystem::is_regular_file(folder.file("UserDefault.xml.first-copy")) &&
                         !std::filesystem::is_symlink(folder.file("UserDefault.xml.first-copy")))
                << "a note that names nothing goes at the save";
        }
        for (int start = 1; start <= 3; ++start) {
            const std::string before = folder.read("UserDefault.xml");
            folder.write("UserDefault.xml", before.substr(0, before.find("</userDefaultRoot>")));
            store = reopen();
            store->setIntegerForKey("start", start);
            ASSERT_TRUE(store->flush());
        }
        EXPECT_EQ(std::filesystem::exists(folder.file(oldest)), c.stays);
        EXPECT_EQ(folder.read(prefix + "notes"), "other text");
        // The trouble ends: the note and the key go at the next save, and the copy is one like
        // any other.
        store = reopen();
        store->endTrouble();
        ASSERT_TRUE(store->flush());
        EXPECT_FALSE(std::filesystem::exists(folder.file("UserDefault.xml.first-copy")));
        EXPECT_EQ(folder.read("UserDefault.xml").find("KeptAside-first-"), std::string::npos);
        EXPECT_EQ(reopen()->firstCopyOfTrouble(), "");
    }
}

// A copy is a file of its own: what is written into the store's file in place (a copy brought
// back over it by hand, as `cp` writes) never reaches it, whether the save that made it went
// through or was cut short once the copy was made (a kill, here the end of a child process).
// A store and a copy that a save of an earlier build left one file are made two at the next
// read, each with its bytes.
TEST_F(UserDefaultTest, ACopyIsAFileOfItsOwn) {
    const std::string sound = "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"a\" value=\"1\"/></userDefaultRoot>";
    const std::string brought = "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"a\" value=\"9\"/></userDefaultRoot>";
    const auto saveKeepingTheFileAside = [] {
        UserDefault* store = UserDefault::getInstance();
        store->keepFileAsideAtNextFlush("asked");
        store->setStringForKey("a", "2");
        return store->flush();
    };
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "cut short once the copy was made" : "whole");
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove_all(entry);
        folder.write("UserDefault.xml", sound);
        UserDefault::destroyInstance();
        if (killed) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                UserDefault::setSaveStepWatch([](UserDefault::SaveStep step) {
                    if (step == UserDefault::SaveStep::kCopyMade) ::_exit(0);
                });
                saveKeepingTheFileAside();
                ::_exit(1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save was not cut where asked";
        } else {
            EXPECT_TRUE(saveKeepingTheFileAside());
            UserDefault::destroyInstance();
        }
        const std::vector<std::string> aside = keptAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(folder.read(aside[0]), sound);
        std::ofstream(folder.file("UserDefault.xml"), std::ios::binary | std::ios::trunc) << brought;
        EXPECT_EQ(folder.read(aside[0]), sound) << "the copy brought back over the store reached the copy";
    }

    // One file of two names, as a cut-short save of an earlier build left it.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove_all(entry);
    folder.write("UserDefault.xml", sound);
    const std::string copy = folder.file("UserDefault.xml.damaged-20200101-000000");
    ASSERT_EQ(::link(folder.file("UserDefault.xml").c_str(), copy.c_str()), 0);
    logLines.clear();
    EXPECT_EQ(reopen()->getStringForKey("a"), "1");
    EXPECT_TRUE(logged("were one file (a save was cut short), and are two now: " + copy));
    std::ofstream(folder.file("UserDefault.xml"), std::ios::binary | std::ios::trunc) << brought;
    EXPECT_EQ(folder.read("UserDefault.xml.damaged-20200101-000000"), sound);
}

// What stops a save is named: the file that could not be written and why, a folder in its
// place in so many words (here in the place of the note that a trouble's first copy needs).
TEST_F(UserDefaultTest, WhatStopsASaveIsNamed) {
    folder.write("UserDefault.xml",
                 "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"a\" value=\"1\"/></userDefaultRoot>");
    std::filesystem::create_directory(folder.file("UserDefault.xml.first-copy"));
    logLines.clear();
    UserDefault* store = reopen();
    EXPECT_TRUE(logged("the note beside the store names no copy the player can read (a folder stands in its place)"));
    store->keepFileAsideAtNextFlush("asked");
    store->setStringForKey("a", "2");
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->lastSaveFailure().path, folder.file("UserDefault.xml.first-copy"));
    EXPECT_EQ(store->lastSaveFailure().why, "a folder stands in its place");
    EXPECT_TRUE(logged("cannot be written (a folder stands in its place): " + folder.file("UserDefault.xml.first-copy")));
    std::filesystem::remove(folder.file("UserDefault.xml.first-copy"));
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->lastSaveFailure().path.empty());
}

TEST_F(UserDefaultTest, ACopyKeptAsideIsFoundByAValueItHolds) {
    const std::string entries = "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"SettingsJS\" value=\"A &amp; B\"/>"
                                "<entry key=\"other\" value=\"C\"/>";
    const std::string oldest = "UserDefault.xml.damaged-20200101-000000";
    const std::string cut = "UserDefault.xml.damaged-20200101-000001";
    const std::string newest = "UserDefault.xml.damaged-20200101-000002";
    folder.write(oldest, entries + "</userDefaultRoot>");
    folder.write(cut, entries + "<entry key=\"SettingsJS\" value=\"D and more");
    folder.write(newest, "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"SettingsJS\" value=\"F\"/>"
                         "<entry key=\"other\" value=\"C\"/></userDefaultRoot>");
    folder.write("UserDefault.xml.damaged-notes", entries + "<entry key=\"SettingsJS\" value=\"E\"/></userDefaultRoot>");
    struct Case {
        const char* key;
        const char* value;
        std::string holder;  // empty: none
    };
    const Case cases[] = {
        {"SettingsJS", "A & B", oldest}, {"other", "C", oldest}, {"SettingsJS", "F", newest},
        {"SettingsJS", "C", ""},         {"SettingsJS", "D and more", ""}, {"SettingsJS", "E", ""},
        {"SettingsJS", "A & B and more", ""},
    };
    UserDefault* store = reopen();
    for (const Case& c : cases)
        EXPECT_EQ(store->keptAsideCopyHolding(c.key, c.value), c.holder.empty() ? "" : folder.file(c.holder))
            << c.key << " = " << c.value;
}

// A store over the size limit gives the entries within the limit (the one that crosses it
// is cut short and left out), says so, and is kept aside whole at the next save.
TEST_F(UserDefaultTest, AStoreOverTheSizeLimitKeepsTheEntriesWithinIt) {
    const std::string head = "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"a\" value=\"1\"/>"
                             "<entry key=\"b\" value=\"2\"/><entry key=\"big\" value=\"";
    const std::string tail = "\"/><entry key=\"c\" value=\"3\"/></userDefaultRoot>";
    const size_t size = zq::limits::kMaxStoreBytes + 4096;
    {
        std::ofstream out(folder.file("UserDefault.xml"), std::ios::binary);
        out << head << std::string(size - head.size() - tail.size(), 'p') << tail;
    }
    UserDefault* store = reopen();
    EXPECT_EQ(store->getStringForKey("a"), "1");
    EXPECT_EQ(store->getStringForKey("b"), "2");
    EXPECT_EQ(store->getStringForKey("big", "<none>"), "<none>") << "cut short by the limit";
    EXPECT_EQ(store->getStringForKey("c", "<none>"), "<none>") << "beyond the limit";
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("damaged"), std::string::npos) << logLines.back();

    store->setStringForKey("new", "x");
    ASSERT_TRUE(store->flush());
    const std::vector<std::string> aside = keptAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(folder.file(aside[0])), size) << "the whole file is kept aside";
    store = reopen();
    EXPECT_EQ(store->getStringForKey("a"), "1");
    EXPECT_EQ(store->getStringForKey("new"), "x");
}

// A key written more than once is damage (no writer of the store does it): the file is
// reported, and kept aside at the next save. Of the copies, a read takes the last that is
// not empty and reads as what is asked, else the last, and that copy is the key's from then
// on; an entry without a value is no copy. The save writes each key once (keys never read
// with their last copy that is not empty), so the new file reads whole, is not kept aside
// again, and gives what was read.
TEST_F(UserDefaultTest, AKeyWrittenTwiceIsDamageAndKeepsItsLastGoodCopy) {
    const std::string content =
        "<?xml version=\"1.0\"?><userDefaultRoot>"
        "<entry key=\"SettingsJS\" value=\"{&quot;runs&quot;:3}\"/><entry key=\"SettingsJS\" value=\"\"/>"
        "<entry key=\"n\" value=\"7\"/><entry key=\"n\" value=\"8\"/><entry key=\"n\" value=\"x\"/>"
        "<entry key=\"flag\" value=\"true\"/><entry key=\"flag\" value=\"maybe\"/>"
        "<entry key=\"s\" value=\"good\"/><entry key=\"s\"/>"
        "<entry key=\"last\" value=\"1\"/><entry key=\"last\" value=\"2\"/>"
        "<entry key=\"empty\" value=\"\"/><entry key=\"empty\" value=\"\"/>"
        "<entry key=\"unread\" value=\"kept\"/><entry key=\"unread\" value=\"\"/>"
        "<entry key=\"once\" value=\"1\"/>"
        "</userDefaultRoot>";
    folder.write("UserDefault.xml", content);
    UserDefault* store = reopen();
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("damaged (6 keys written more than once); 8 entries could be read"), std::string::npos)
        << logLines[0];
    EXPECT_EQ(store->getStringForKey("SettingsJS"), "{\"runs\":3}");
    EXPECT_EQ(store->getIntegerForKey("n", -1), 8);
    EXPECT_EQ(store->getStringForKey("n"), "8") << "the copy read is the key's value";
    EXPECT_TRUE(store->getBoolForKey("flag"));
    EXPECT_EQ(store->getStringForKey("s"), "good");
    EXPECT_EQ(store->getIntegerForKey("last"), 2);
    EXPECT_EQ(store->getStringForKey("empty", "<none>"), "");
    ASSERT_TRUE(store->flush());
    ASSERT_EQ(keptAside().size(), 1u);
    EXPECT_EQ(folder.read(keptAside()[0]), content) << "kept aside as it was";

    logLines.clear();
    store = reopen();
    EXPECT_TRUE(logLines.empty()) << "the new file reads whole: " << logLines.front();
    const std::map<std::string, std::string> saved = {{"SettingsJS", "{\"runs\":3}"}, {"n", "8"}, {"flag", "true"},
                                                      {"s", "good"}, {"last", "2"}, {"empty", ""},
                                                      {"unread", "kept"}, {"once", "1"}};
    EXPECT_EQ(store->entryCount(), saved.size());
    for (const auto& [key, value] : saved) EXPECT_EQ(store->getStringForKey(key.c_str(), "<none>"), value) << key;
    store->setStringForKey("more", "m");
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(keptAside().size(), 1u) << "a sound file is not kept aside";
}

// Settings texts that bring the file to its size limit (made small here), one byte under
// it, at it and one byte over: the first two are stored, and the file then takes exactly
// that many bytes and reads back whole; the last is refused with a log line, and the value
// stored before stays, in memory and on disk. Texts of each kind of character land on the
// limit alike: markup the file escapes, control characters, characters of two and three
// bytes, a single byte above 0x7F and the JSON escape that scripts hand over for a
// character beyond one byte. What one unit of each takes in the file is measured on the
// file itself.
TEST_F(UserDefaultTest, AValuePastTheFileSizeLimitIsRefusedAndTheStoredOneKept) {
    constexpr size_t kLimit = 8192;
    UserDefault::setFileSizeLimit(kLimit);
    struct Unit {
        const char* name;
        std::string text;
    };
    const std::vector<Unit> units = {
        {"plain", "a"},           {"markup", "&<>\"'"},         {"control", "\t\n\r\x01\x1f"},
        {"two bytes", "é"},       {"three bytes", "日"},        {"a byte above 0x7f", "\xe9"},
        {"json escape", "\\u65e5"},
    };
    for (const Unit& unit : units) {
        const size_t base = startWithOldSettings();
        UserDefault::getInstance()->setStringForKey("SettingsJS", "old" + unit.text);
        ASSERT_TRUE(UserDefault::getInstance()->flush());
        const size_t unitBytes = fileBytes() - base;
        for (const int past : {-1, 0, 1}) {
            SCOPED_TRACE(std::string(unit.name) + ", " + std::to_string(past) + " byte(s) past the limit");
            startWithOldSettings();
            const size_t growth = static_cast<size_t>(static_cast<long>(kLimit - base) + past);
            std::string text = "old";
            for (size_t n = 0; n < growth / unitBytes; ++n) text += unit.text;
            text.append(growth % unitBytes, 'a');
            ASSERT_NO_FATAL_FAILURE(expectSettingsRoundTrip(text, past <= 0));
            EXPECT_EQ(fileBytes(), past <= 0 ? growth + base : base) << "the file's bytes";
        }
    }
}

// Many entries that together would pass the limit: each is stored while the file has room
// for it, the first without is refused, and the file reads back with all that were stored.
TEST_F(UserDefaultTest, EntriesAreStoredWhileTheFileHasRoomForThem) {
    UserDefault::setFileSizeLimit(8192);
    UserDefault* store = reopen();
    const std::string value(200, 'v');
    std::vector<std::string> stored;
    for (int i = 0; i < 1000; ++i) {
        const std::string key = "entry-" + std::to_string(1000 + i);
        if (!store->setStringForKey(key.c_str(), value)) break;
        stored.push_back(key);
    }
    ASSERT_GT(stored.size(), 10u);
    ASSERT_LT(stored.size(), 1000u) << "nothing was refused";
    EXPECT_TRUE(logged("is refused"));
    ASSERT_TRUE(store->flush());
    EXPECT_LE(fileBytes(), 8192u);
    EXPECT_GT(fileBytes() + fileBytes() / stored.size(), 8192u) << "refused while there was room";
    logLines.clear();
    store = reopen();
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(store->entryCount(), stored.size());
    for (const std::string& key : stored) EXPECT_EQ(store->getStringForKey(key.c_str()), value) << key;
}

// The same at the store's real limit: the settings text that once made a file no start could
// read (16 million characters beyond one byte, as the scripts hand them over) is refused,
// and a text that fills the file to its last byte is stored and reads back.
TEST_F(UserDefaultTest, TheRealSizeLimitHoldsForTheLargestSettingsTexts) {
    const size_t base = startWithOldSettings();
    std::string huge;
    huge.reserve(16'000'000 * 6);
    for (int i = 0; i < 16'000'000; ++i) huge += "\\u65e5";
    ASSERT_NO_FATAL_FAILURE(expectSettingsRoundTrip(huge, false));
    huge = "old" + std::string(zq::limits::kMaxStoreBytes - base, 'a');
    ASSERT_NO_FATAL_FAILURE(expectSettingsRoundTrip(huge, true));
    EXPECT_EQ(fileBytes(), zq::limits::kMaxStoreBytes);
    EXPECT_FALSE(UserDefault::getInstance()->setStringForKey("SettingsJS", huge + "a"));
}

// A value known so far only by the bytes it will take is refused when even the cheapest
// bytes of that number would not fit, with the refusal's line: up to the text of cheapest
// bytes that fills the file to its last byte (stored in the test above) it may be, one byte
// more may not, and the value stored before stays. At the real limit, the text of 16 million characters beyond one byte
// (96 million bytes as stored) is refused so, before it is ever made.
TEST_F(UserDefaultTest, AValueTooLongByItsBytesIsRefusedBeforeItIsMade) {
    const size_t base = startWithOldSettings();
    UserDefault* store = UserDefault::getInstance();
    const size_t fills = 3 + zq::limits::kMaxStoreBytes - base;  // "old" and the room left
    logLines.clear();
    EXPECT_TRUE(store->mayHoldValueOf("SettingsJS", fills));
    EXPECT_TRUE(logLines.empty());
    EXPECT_FALSE(store->mayHoldValueOf("SettingsJS", fills + 1));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "[UserDefault] a value of at least " + std::to_string(fills + 1) +
                               " bytes for SettingsJS is refused: the store would take at least " +
                               std::to_string(zq::limits::kMaxStoreBytes + 1) + " bytes, past its limit of " +
                               std::to_string(zq::limits::kMaxStoreBytes) + "; the value stored before is kept");
    EXPECT_FALSE(store->mayHoldValueOf("SettingsJS", 16'000'000 * 6));
    EXPECT_EQ(store->getStringForKey("SettingsJS"), "old");
}

// A save holds a lock on its temporary file: at the next start the temporary files of
// killed saves go, while one a save in flight holds, and anything else, stays.
TEST_F(UserDefaultTest, TemporaryFilesOfKilledSavesAreRemovedAtTheNextStart) {
    const std::string killed = folder.write("UserDefault.xml.tmp-AbC123", "<userDefaultRoot>");
    const std::string inFlight = folder.write("UserDefault.xml.tmp-XyZ789", "<userDefaultRoot>");
    const int held = ::open(inFlight.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const std::vector<std::string> others = {folder.write("UserDefault.xml.tmp-short", "x"),
                                             folder.write("UserDefault.xml.damaged-20260101-000000", "x"),
                                             folder.write("Other.xml.tmp-AbC123", "x")};
    std::filesystem::create_directory(folder.file("UserDefault.xml.tmp-Folder"));

    reopen();
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(inFlight));
    for (const std::string& other : others) EXPECT_TRUE(std::filesystem::exists(other)) << other;
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("UserDefault.xml.tmp-Folder")));
    ::close(held);
    reopen();
    EXPECT_FALSE(std::filesystem::exists(inFlight)) << "once its save is gone";
}

// Temporary files have names of their own: a stale temporary file or folder of the old
// fixed name never makes a save fail, and two processes saving at once leave a store that
// reads, holding one of their saves whole.
TEST_F(UserDefaultTest, StaleTemporaryFilesAndConcurrentSavesNeverBreakTheStore) {
    std::filesystem::create_directory(folder.file("UserDefault.xml.tmp"));
    folder.write("UserDefault.xml.tmp-AAAAAA", "stale");
    UserDefault* store = reopen();
    store->setStringForKey("a", "1");
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopen()->getStringForKey("a"), "1");

    const std::string padding(20000, 'p');
    pid_t children[2];
    for (int writer = 0; writer < 2; ++writer) {
        children[writer] = ::fork();
        ASSERT_GE(children[writer], 0);
        if (children[writer] == 0) {
            UserDefault* own = reopen();
            for (int i = 0; i < 200; ++i) {
                own->setStringForKey("writer", std::to_string(writer));
                own->setStringForKey("payload", std::to_string(writer) + padding);
                if (!own->flush()) ::_exit(2);
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    logLines.clear();
    store = reopen();
    EXPECT_TRUE(logLines.empty());
    const std::string writer = store->getStringForKey("writer");
    ASSERT_TRUE(writer == "0" || writer == "1") << writer;
    EXPECT_EQ(store->getStringForKey("payload"), writer + padding);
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
