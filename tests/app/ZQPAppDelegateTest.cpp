// The loading hand-over on a headless engine, and the ways the player ends when the game
// cannot be loaded.
#include "app/ZQPAppDelegate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jsapi.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "app/ZQPlayerMain.h"
#include "common/ZQLimits.h"
#include "common/ZQLog.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "game2d/ZQPInputController.h"
#include "model/ZQModelController.h"
#include "model/ZQPackagePassword.h"
#include "platform/ZQMonotonicClock.h"
#include "platform/ZQTermination.h"
#include "schema/ZQModelComponentHealth.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelScreen.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenUi.h"
#include "script/ZQScriptController.h"
#include "script/ZQScriptLimits.h"
#include "services/ZQPSettingsController.h"
#include "tests/app/ZQAppTestGame.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/engine/ScopedEnvironmentVariable.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/WaitUntil.h"

namespace {

// Runs each test in a fresh game folder, as the player's working folder, with the log
// captured and the player's store in the folder too.
class ZQPAppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(m_savedFolder, sizeof m_savedFolder), nullptr);
        ::setenv("ZQ_USER_DATA_DIR", folder.file("user").c_str(), 1);
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        game = zqtest::writeAppTestGame(folder.path());
        ASSERT_EQ(chdir(folder.path().c_str()), 0);
        zqSetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_logMutex);
            m_log.push_back(line);
        });
    }
    void TearDown() override {
        zqSetLogSink(nullptr);
        resetPlayer();
        EXPECT_EQ(chdir(m_savedFolder), 0);
        ::unsetenv("ZQ_USER_DATA_DIR");
    }
    // What a run of the player leaves, gone: the next run starts afresh.
    void resetPlayer() {
        ZQPScreenRunner::getInstance()->reset();
        ZQPScreenNavigator::getInstance().reset();
        cocos2d::Director::getInstance()->purgeDirector();
        cocos2d::SpriteFrameCache::destroyInstance();
        ZQPSettingsController::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        ZQModelController::getInstance()->clear();
    }
    // Launches the delegate on a headless view and runs frames, as the player does, until
    // the hand-over has run or loading failed, however long that takes; eachFrame runs
    // before each frame while the loading screen shows.
    void launchAndHandOver(ZQPAppDelegate& delegate, bool packageMode,
                           const std::function<void()>& eachFrame = nullptr) {
        cocos2d::Director* director = cocos2d::Director::getInstance();
        director->setOpenGLView(cocos2d::GLView::createHeadless("test", cocos2d::Rect(0, 0, 1136, 640)));
        ZQModelController* controller = ZQModelController::getInstance();
        controller->setArchiveMode(packageMode);
        ASSERT_TRUE(controller->readFileArchive("data/data.pkg", packageKey())) << controller->errorText();
        delegate.setArchiveKey(packageKey());
        ASSERT_TRUE(delegate.applicationDidFinishLaunching());
        ZQPScreenUi* loadingScreen = ZQPScreenRunner::getInstance()->uiScreen();
        ASSERT_NE(loadingScreen, nullptr);
        EXPECT_TRUE(loadingScreen->isLoadingMode());
        // The hand-over replaces the loading screen by the first screen.
        zqtest::waitUntil([&] {
            if (ZQPScreenRunner::getInstance()->uiScreen() != loadingScreen || delegate.exitStatus() != 0) return true;
            if (eachFrame) eachFrame();
            director->mainLoop(1.0f / 60);
            return false;
        }, std::chrono::milliseconds(1));
        ASSERT_TRUE(zqIsDataLoaded());
        director->mainLoop(1.0f / 60);
    }
    void clearLog() {
        std::lock_guard<std::mutex> lock(m_logMutex);
        m_log.clear();
    }
    bool logged(const std::string& text) {
        std::lock_guard<std::mutex> lock(m_logMutex);
        return std::any_of(m_log.begin(), m_log.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    void forgetLog() {
        std::lock_guard<std::mutex> lock(m_logMutex);
        m_log.clear();
    }
    // Damages a file that the loader thread reads (not one of the loading screen's), so that
    // a run that gets past start-up ends too, naming that file.
    static void damageALaterDataFile() {
        std::ofstream(kLaterDataFile, std::ios::binary | std::ios::trunc) << "\x92\xc1\xff damaged";
    }
    static constexpr const char* kLaterDataFile = "data/ZQModelComponentHealth.0.attributes.pack";

    zqtest::TempFolder folder;
    zqtest::AppTestGame game;

private:
    char m_savedFolder[PATH_MAX] = {};
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

TEST_F(ZQPAppDelegateTest, HandsTheLoadedGameOverAndOpensTheScreenAlongTheStartScreensLoad) {
    ZQPAppDelegate delegate;
    ASSERT_NO_FATAL_FAILURE(launchAndHandOver(delegate, false));
    ZQModelController* controller = ZQModelController::getInstance();
    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
    EXPECT_TRUE(logged("End loading data"));
    ASSERT_NE(runner->uiScreen(), nullptr);
    EXPECT_EQ(runner->uiScreen()->screenModel()->key(), "Menu");
    // Buttons' countdowns were reset: the once-shown button shows at its first build.
    EXPECT_EQ(runner->uiScreen()->buttons().size(), 1u);
    EXPECT_NE(cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                  "ZQModelSprite_ID" + std::to_string(game.atlasFrameSpriteId)),
              nullptr);
    auto health = controller->modelById<ZQModelComponentHealth>(game.healthId);
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->remainingLives(), 3);
    EXPECT_EQ(delegate.exitStatus(), 0);
    delegate.shutdown();

    // A later launch loads afresh: until its own hand-over the data does not count as loaded.
    ZQPAppDelegate relaunched;
    ASSERT_TRUE(controller->readFileArchive("data/data.pkg", packageKey()));
    ASSERT_TRUE(relaunched.applicationDidFinishLaunching());
    EXPECT_FALSE(zqIsDataLoaded());
    relaunched.shutdown();
}

TEST_F(ZQPAppDelegateTest, BackgroundAndForegroundBeforeTheHandOverLeaveTheStoreAndTheModelsAlone) {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->setOpenGLView(cocos2d::GLView::createHeadless("test", cocos2d::Rect(0, 0, 1136, 640)));
    ASSERT_TRUE(ZQModelController::getInstance()->readFileArchive("data/data.pkg", packageKey()));
    ZQPAppDelegate delegate;
    ASSERT_TRUE(delegate.applicationDidFinishLaunching());
    clearLog();
    // The loader may still be writing the models, and the data is not handed over yet.
    delegate.applicationDidEnterBackground();
    delegate.applicationWillEnterForeground();
    EXPECT_TRUE(logged("save while not loaded"));
    EXPECT_FALSE(logged("[ZQPSettingsController] - load"));
    EXPECT_FALSE(zqIsDataLoaded());
    EXPECT_FALSE(director->isAnimationStopped());
    delegate.shutdown();
    EXPECT_FALSE(delegate.isLoading());
}

// A game key reads the game's settings, which the loader thread is rebuilding until the
// hand-over: keys pressed on the loading screen leave them to it, and keys work after it.
TEST_F(ZQPAppDelegateTest, GameKeysWaitForTheHandOver) {
    const int space = static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_SPACE);
    int framesWithKeys = 0;
    int framesTakingGameKeys = 0;
    ZQPAppDelegate delegate;
    ASSERT_NO_FATAL_FAILURE(launchAndHandOver(delegate, false, [&] {
        if (ZQPInputController::getInstance()->isEnabled()) ++framesTakingGameKeys;
        ZQPInputController::getInstance()->keyDown(space);
        ZQPInputController::getInstance()->keyUp(space);
        ++framesWithKeys;
    }));
    EXPECT_GT(framesWithKeys, 0);
    EXPECT_EQ(framesTakingGameKeys, 0);
    EXPECT_TRUE(ZQPInputController::getInstance()->isEnabled());
    // The settings are the loaded ones, registered once.
    const auto settings = ZQModelController::getInstance()->modelsOfType<ZQModelGeneralSettings>();
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings.front(), ZQModelGeneralSettings::getInstance());
    delegate.shutdown();
}

TEST_F(ZQPAppDelegateTest, APackageMadeByThePackageToolPlaysWithoutTheLooseDataFiles) {
    ASSERT_EQ(std::system((std::string(ZQ_MAKE_PACKAGE_TOOL) + " data data/data.pkg >/dev/null").c_str()), 0);
    for (const auto& entry : std::filesystem::directory_iterator("data"))
        if (entry.path().extension() == ".pack") std::filesystem::remove(entry.path());
    ZQPAppDelegate delegate;
    ASSERT_NO_FATAL_FAILURE(launchAndHandOver(delegate, true));
    ASSERT_NE(ZQPScreenRunner::getInstance()->uiScreen(), nullptr);
    EXPECT_EQ(ZQPScreenRunner::getInstance()->uiScreen()->screenModel()->key(), "Menu");
    delegate.shutdown();
}

// Whatever holds the package's name is taken for the package: bytes that are no zip, a
// folder, a pipe, a link loop or a link to a device, or a file in the place of the data
// folder, end the player with an error that names the cause, never with the loose files
// beside it (nor waiting on the pipe). Only no entry,
// or a link that leads nowhere, is no package: the loose files are read. Every row ends with
// status 1 (a run that gets past start-up at a damaged data file), and the box names what
// ended it.
TEST_F(ZQPAppDelegateTest, WhatStandsInThePackagesPlaceIsReadAsThePackageUnlessNothingDoes) {
    const std::string notAFile =
        "data/data.pkg is not a regular file (a folder, a pipe or a device stands in its place)";
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string cause;
    };
    const Case cases[] = {
        {"a package", [] {
             ASSERT_EQ(std::system((std::string(ZQ_MAKE_PACKAGE_TOOL) + " data data/data.pkg >/dev/null").c_str()), 0);
         }, "data/data.pkg (entry ZQModelComponentHealth.0.attributes.pack)"},
        {"no package", [] {}, kLaterDataFile},
        {"a link that leads nowhere", [] { std::filesystem::create_symlink("gone.pkg", "data/data.pkg"); },
         kLaterDataFile},
        {"not a zip", [] { std::ofstream("data/data.pkg", std::ios::binary) << "this is not a zip package"; },
         "data/data.pkg cannot be opened as a game package"},
        {"a folder", [] { std::filesystem::create_directory("data/data.pkg"); }, notAFile},
        {"a named pipe", [] { ASSERT_EQ(::mkfifo("data/data.pkg", 0600), 0); }, notAFile},
        {"a link to a device", [] { std::filesystem::create_symlink("/dev/zero", "data/data.pkg"); }, notAFile},
        {"a link loop", [] { std::filesystem::create_symlink("data.pkg", "data/data.pkg"); },
         "data/data.pkg cannot be read: Too many levels of symbolic links"},
        // Last: the game's data is gone with it.
        {"a file in the data folder's place",
         [] {
             std::filesystem::remove_all("data");
             std::ofstream("data") << "not a folder";
         },
         "data/data.pkg cannot be read: data is not a folder"},
    };
    damageALaterDataFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("data/data.pkg");
        forgetLog();
        c.make();
        EXPECT_EQ(zqPlayerMain(ZQPlayerOptions{true}), 1);
        // The line is the box's text, the controller's report.
        EXPECT_TRUE(logged("The game's data cannot be loaded: " + c.cause)) << c.cause;
        EXPECT_FALSE(logged("is missing"));
    }
}

// A key table that is there but cannot be read is not called missing: the box's text and
// the log line say what stands in its place. Only no entry, or a link that leads nowhere, is
// missing. Every row ends with status 1 (a run that gets past start-up at a damaged data
// file), and the box names what ended it.
TEST_F(ZQPAppDelegateTest, AKeyTableThatCannotBeReadIsNamedWithItsRealCause) {
    const std::string inTheFolder =
        ": the player runs in the game's folder, which holds data/ with data/data.pkg or data/Keys.pack";
    const std::string notAFile = "is not a regular file (a folder, a pipe or a device stands in its place)";
    const std::string keys = folder.read("data/Keys.pack");
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string report;
    };
    const Case cases[] = {
        {"the game's own", [&] { folder.write("data/Keys.pack", keys); },
         std::string(kLaterDataFile) + " is damaged"},
        {"missing", [] {}, "data/Keys.pack is missing" + inTheFolder},
        {"a link that leads nowhere", [] { std::filesystem::create_symlink("Gone.pack", "data/Keys.pack"); },
         "data/Keys.pack is missing" + inTheFolder},
        {"empty", [] { std::ofstream("data/Keys.pack", std::ios::binary); }, "data/Keys.pack is empty" + inTheFolder},
        {"a folder", [] { std::filesystem::create_directory("data/Keys.pack"); }, "data/Keys.pack " + notAFile},
        {"a named pipe", [] { ASSERT_EQ(::mkfifo("data/Keys.pack", 0600), 0); }, "data/Keys.pack " + notAFile},
        {"a link to a device", [] { std::filesystem::create_symlink("/dev/zero", "data/Keys.pack"); },
         "data/Keys.pack " + notAFile},
        {"a link loop", [] { std::filesystem::create_symlink("Keys.pack", "data/Keys.pack"); },
         "data/Keys.pack cannot be read: Too many levels of symbolic links"},
        {"larger than any key table",
         [] {
             std::ofstream("data/Keys.pack", std::ios::binary);
             std::filesystem::resize_file("data/Keys.pack", zq::limits::kMaxKeyTableBytes + 1);
         },
         "data/Keys.pack is larger than the player reads"},
    };
    damageALaterDataFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("data/Keys.pack");
        forgetLog();
        c.make();
        EXPECT_EQ(zqPlayerMain(ZQPlayerOptions{true}), 1);
        // The line is the box's text, the controller's report.
        const std::string report = "The game's data cannot be loaded: " + c.report;
        EXPECT_TRUE(logged(report)) << report;
    }
}

// A game laid out with links, as on another disk or in a packaged install: its data folder,
// or its package alone, is a link to a place outside the game folder. It loads as a game
// that holds them does, and nothing is refused on the way.
TEST_F(ZQPAppDelegateTest, AGameWhoseDataIsALinkToAnotherPlaceLoads) {
    namespace fs = std::filesystem;
    zqtest::TempFolder elsewhere;
    const auto makePackage = [](const std::string& package) {
        ASSERT_EQ(std::system((std::string(ZQ_MAKE_PACKAGE_TOOL) + " data '" + package + "' >/dev/null").c_str()), 0);
        for (const auto& entry : fs::directory_iterator("data"))
            if (entry.path().extension() == ".pack") fs::remove(entry.path());
    };
    const auto moveDataElsewhere = [&] {
        fs::rename("data", elsewhere.file("data"));
        fs::create_symlink(elsewhere.file("data"), "data");
    };
    struct Case {
        const char* name;
        bool package;
        std::function<void()> layOut;
    };
    const Case cases[] = {
        {"loose data in a linked folder", false, moveDataElsewhere},
        {"a package in a linked folder", true,
         [&] {
             makePackage("data/data.pkg");
             moveDataElsewhere();
         }},
        {"a package that is a link", true,
         [&] {
             makePackage(elsewhere.file("game.pkg"));
             fs::create_symlink(elsewhere.file("game.pkg"), "data/data.pkg");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlayer();
        fs::remove_all(elsewhere.file("data"));
        fs::remove(elsewhere.file("game.pkg"));
        fs::remove_all("data");
        zqtest::writeAppTestGame(folder.path());
        c.layOut();
        forgetLog();
        ZQPAppDelegate delegate;
        ASSERT_NO_FATAL_FAILURE(launchAndHandOver(delegate, c.package));
        ASSERT_NE(ZQPScreenRunner::getInstance()->uiScreen(), nullptr);
        EXPECT_EQ(ZQPScreenRunner::getInstance()->uiScreen()->screenModel()->key(), "Menu");
        EXPECT_FALSE(logged("outside the game folder"));
        delegate.shutdown();
    }
}

// A data file that the loader thread reads and that is there but cannot be read (damaged, or
// a folder, a pipe or a link loop in its place) ends the player after loading, with status 1
// and a box that names it with its cause, never passed over as missing.
TEST_F(ZQPAppDelegateTest, ADataFileThatCannotBeReadEndsThePlayerAfterLoadingWithItsCause) {
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string cause;
    };
    const Case cases[] = {
        {"damaged", [] { damageALaterDataFile(); }, "is damaged"},
        {"a folder", [] { std::filesystem::create_directory(kLaterDataFile); },
         "is not a regular file (a folder, a pipe or a device stands in its place)"},
        {"a named pipe", [] { ASSERT_EQ(::mkfifo(kLaterDataFile, 0600), 0); },
         "is not a regular file (a folder, a pipe or a device stands in its place)"},
        {"a link loop",
         [] {
             std::filesystem::create_symlink(std::filesystem::path(kLaterDataFile).filename(), kLaterDataFile);
         },
         "cannot be read: Too many levels of symbolic links"},
    };
    // Another data file cut short (which fails the load without stopping it, whichever is read
    // first) ends the run also where this one would be passed over: the test then fails
    // rather than plays the game.
    std::ofstream("data/ZQModelSprite.0.attributes.pack", std::ios::binary | std::ios::trunc) << "\x81";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(kLaterDataFile);
        forgetLog();
        c.make();
        EXPECT_EQ(zqPlayerMain(ZQPlayerOptions{true}), 1);
        EXPECT_TRUE(logged("[ZQPAppDelegate] loading failed"));
        EXPECT_FALSE(logged("End loading data"));
        const std::string report = "The game's data cannot be loaded: " + std::string(kLaterDataFile) + " " + c.cause;
        EXPECT_TRUE(logged(report)) << report;
    }
}

}  // namespace

namespace {

// Data that leaves the player nothing to show: each row removes or replaces the smallest
// part of the test game that shows one case. The player ends with status 1, after the log
// lines of the case and one plain line that names the file and the cause.
TEST_F(ZQPAppDelegateTest, DataThatLeavesNoFirstScreenEndsThePlayerWithAPlainReason) {
    struct Case {
        const char* name;
        std::vector<const char*> removed;
        bool foreignKeyTable;
        std::vector<const char*> logged;
    };
    const Case cases[] = {
        {"no start screen", {"ZQModelScreenStart.0.attributes.pack", "ZQModelScreenStart.0.connections.pack"}, false,
         {"Error Loading. No start screen", "it has no start screen"}},
        // The missing file is passed over (and logged): the start screen then leads nowhere.
        {"no start screen connections", {"ZQModelScreenStart.0.connections.pack"}, false,
         {"no connections file data/ZQModelScreenStart.0.connections.pack", "Error Loading. Start screen is not connected"}},
        {"another game's key table", {}, true,
         {"Failed to load keys", "data/Keys.pack does not fit the game's data: it is damaged or belongs to another game"}},
    };
    const std::vector<unsigned char> keys = [] {
        std::ifstream in("data/Keys.pack", std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zqtest::writeAppTestGame(folder.path());
        for (const char* file : c.removed) ASSERT_TRUE(std::filesystem::remove(std::string("data/") + file)) << file;
        if (c.foreignKeyTable) {
            // The same bytes shifted by one: what the player reads is no table of this game.
            std::vector<unsigned char> foreign(keys.begin() + 1, keys.end());
            std::ofstream("data/Keys.pack", std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(foreign.data()), static_cast<std::streamsize>(foreign.size()));
        }
        clearLog();
        EXPECT_EQ(zqPlayerMain(ZQPlayerOptions{true}), 1);
        for (const char* text : c.logged) EXPECT_TRUE(logged(text)) << text;
        EXPECT_TRUE(logged("The game's data cannot be loaded:"));
    }
}

}  // namespace

namespace {

// A node whose release ends the process with a status of its own.
class ReleaseAlarm : public cocos2d::Node {
public:
    ~ReleaseAlarm() override { std::_Exit(3); }
};

}  // namespace

// The player's own end: once the loop has ended and the progress is saved, the process ends
// with status 0 without releasing its scenes (the alarm in the scene would end it with 3).
TEST_F(ZQPAppDelegateTest, TheEndOfTheLoopSavesAndEndsTheProcessWithoutReleasingTheScenes) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(
        {
            ZQPAppDelegate delegate;
            launchAndHandOver(delegate, false);
            auto* alarm = new ReleaseAlarm();
            alarm->autorelease();
            cocos2d::Director::getInstance()->getRunningScene()->addChild(alarm);
            cocos2d::UserDefault::getInstance()->setStringForKey("marker", "kept by the save");
            delegate.setEndProcessAfterSave(true);
            delegate.applicationLoopDidEnd();
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream store(folder.file("user/UserDefault.xml"));
    const std::string text((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("kept by the save"), std::string::npos) << text;
}

// The player ends the process without ending the script host, at a close, a termination
// signal or the game's exit alike (each ends the loop): the count of the script error lines
// left out in a second not yet over is written first. The clock stands still, so the second
// is over only when the player says so. One line of a script fails again and again: its first
// line is written, then the bound's, and the rest are counted.
TEST_F(ZQPAppDelegateTest, TheEndOfTheLoopWritesTheCountOfScriptErrorLinesLeftOut) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    const size_t bound = kZQScriptErrorLinesPerSecond;
    EXPECT_EXIT(
        {
            zqSetMonotonicClockSource([] { return int64_t{0}; });
            ZQPAppDelegate delegate;
            launchAndHandOver(delegate, false);
            zqSetLogSink(nullptr);
            ZQScriptController::getInstance()->evaluateScript(
                "for (var i = 0; i < " + std::to_string(1 + bound + 7) +
                "; ++i) Promise.reject(new Error('lost ' + i));");
            delegate.setEndProcessAfterSave(true);
            delegate.applicationLoopDidEnd();
        },
        ::testing::ExitedWithCode(0), "\\[ZQScriptController\\] 7 script error lines left out");
}

namespace {

// A view without a window that closes at a termination request, as the player's window does
// (before each frame, ahead of the frame's work), or once asked to from any thread, as at a
// press of the window's close button, which a watch on another thread sees at once, as it
// sees a real window's. `beforeEachFrame` runs as it looks, `afterTheLook` once it has
// looked, before the frame's work.
class TerminableView : public cocos2d::GLView {
public:
    explicit TerminableView(std::function<void()> beforeEachFrame, std::function<void()> afterTheLook = nullptr)
        : m_beforeEachFrame(std::move(beforeEachFrame)), m_afterTheLook(std::move(afterTheLook)) {
        initWithRect("terminable", cocos2d::Rect(0, 0, 1136, 640), 1.0f);
        autorelease();
    }
    void pollEvents() override {
        if (m_beforeEachFrame) m_beforeEachFrame();
        if (zqTerminationRequested() || m_closeAsked) _shouldClose = true;
        if (m_afterTheLook) m_afterTheLook();
    }
    bool isCloseRequested() override { return _shouldClose || m_closeAsked; }
    bool isCloseRequestedFromAnyThread() const override { return m_closeAsked; }
    void askToClose() { m_closeAsked = true; }

private:
    std::function<void()> m_beforeEachFrame;
    std::function<void()> m_afterTheLook;
    std::atomic<bool> m_closeAsked{false};
};

// Writes the log to standard error, where a death test reads it.
void logToStandardError() {
    zqSetLogSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
}

// Asks the player to end, as a termination signal or the window's close does.
enum class Ending { kTerminationSignal, kWindowClose };
void askToEnd(Ending ending, TerminableView* view) {
    if (ending == Ending::kTerminationSignal) {
        ::raise(SIGTERM);
    } else {
        view->askToClose();
    }
}

// The player's own run, its entry, loop and end, in the view; the process ends with the
// player's exit status.
[[noreturn]] void runThePlayerIn(TerminableView* view) {
    cocos2d::Director::getInstance()->setOpenGLView(view);
    ZQPlayerOptions options;
    options.headless = true;
    options.endProcessAfterSave = true;
    std::_Exit(zqPlayerMain(options));
}

enum class SignalMoment { kNone, kAsTheLoaderFails, kBeforeTheHandOver, kAsTheBoxOpens };

// The player's own run (its entry, loop and end) of a game whose data fails to load after the
// loading screen shows, with SIGTERM raised at one moment of the failure; the process then
// ends with the player's exit status. The log goes to standard error.
[[noreturn]] void runFailingLoadWithSignal(SignalMoment moment) {
    zqInstallTerminationHandler();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> loaderFailed{false};
    zqSetLogSink([&](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        if (line.find("[ZQModelController] load data - fail") != std::string::npos) {
            loaderFailed = true;
            // On the loader thread, inside the step that fails.
            if (moment == SignalMoment::kAsTheLoaderFails) ::raise(SIGTERM);
        }
        // zqReportLoadingError logs the box's text on the main thread as it opens the box.
        if (moment == SignalMoment::kAsTheBoxOpens && std::this_thread::get_id() == mainThread &&
            line.rfind("The game's data cannot be loaded", 0) == 0)
            ::raise(SIGTERM);
    });
    // The loader has failed and the main loop has not handed the failure over yet: the
    // failing step is held until the loader is asked to stop, so that the loop ends before
    // the failure is handed over whatever the threads' timing, and only a shutdown that
    // waits for the loader learns of it.
    ZQLoaderThread::holdFailuresUntilStopped(moment == SignalMoment::kBeforeTheHandOver);
    runThePlayerIn(new TerminableView([&] {
        if (moment == SignalMoment::kBeforeTheHandOver && loaderFailed) ::raise(SIGTERM);
    }));
}

}  // namespace

// A load that fails ends the player with status 1 wherever a termination signal falls: as
// the failing step runs, between the failure and its hand-over to the main loop (where the
// loop ends at once and the hand-over never comes: the failing step is held until the end
// asks the loader to stop), or as the box opens. Each run is a process of its own, the
// signal raised from a seam at that moment: the log line the moment writes, or the view's
// look for a close before a frame.
TEST_F(ZQPAppDelegateTest, AFailedLoadEndsWithStatusOneWhereverATerminationSignalFalls) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    damageALaterDataFile();
    // Each run starts this test afresh, fixture and all, and ends without removing the game
    // folder it made: those folders are made inside one that this run removes.
    const zqtest::TempFolder runsFolders;
    const zqtest::ScopedEnvironmentVariable tmpdir("TMPDIR", runsFolders.path().c_str());
    struct Case {
        const char* name;
        SignalMoment moment;
    };
    const Case cases[] = {
        {"no signal", SignalMoment::kNone},
        {"as the failing step runs", SignalMoment::kAsTheLoaderFails},
        {"before the hand-over", SignalMoment::kBeforeTheHandOver},
        {"as the box opens", SignalMoment::kAsTheBoxOpens},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(runFailingLoadWithSignal(c.moment), ::testing::ExitedWithCode(1),
                    "\\[ZQPAppDelegate\\] loading failed");
    }
}

namespace {

// Work of the loading that a gate holds for ever once the end has been asked for in it.
enum class HeldWork {
    kSplashDecode,   // the loading screen's splash, an 8192 x 8192 picture decoded ahead
    kAtlasDecode,    // the atlas's picture, in the hand-over
    kLoaderStep,     // the loader thread, in the step that makes the health component
    kMainThread,     // the main thread, in a frame: as in a call into a library that cannot be cut
    kSettingsCall,   // JSONToSettings taking the stored text back in the hand-over, which the
                     // scripts' close rule spares
    kStartupScript,  // a start-up script, run as the loading screen's scripts start
};

[[noreturn]] void holdForEver() {
    for (;;) ::pause();
}

// What the scripts' watchdog runs on the main thread inside a script that loops, once the
// script has written the line below: the test's own interrupt callback.
const char* const kHeldScriptLine = "zq test: the script work is held";
std::function<void()> inTheHeldScript;
bool runInTheHeldScript(JSContext*) {
    if (inTheHeldScript) inTheHeldScript();
    return true;
}

// The player's own run (its entry, loop and end) of the test game, with the end asked for
// inside a piece of the loading's work that a gate then holds for ever; the process ends with
// the player's exit status. With `failedLoad`, a data file is damaged and the main thread is
// held only once the load has failed, its failing step held until the end asks the loader to
// stop. The log goes to standard error.
[[noreturn]] void runEndingWhileWorkIsHeld(Ending ending, HeldWork held, bool failedLoad) {
    zqInstallTerminationHandler();
    // As large a picture as the player decodes.
    const int side = zq::limits::kMaxImageSide;
    if (held == HeldWork::kSplashDecode && !zqtest::writeBlankPng("Default.png", side, side, {30, 60, 90, 255}))
        std::_Exit(2);
    // Script work that goes on until the scripts' watchdog stops it (the test's own callback
    // holds it first): JSONToSettings of a stored text, or a start-up script.
    const std::string holdTheScript = std::string("log('") + kHeldScriptLine + "'); for (;;) {}";
    if (held == HeldWork::kSettingsCall || held == HeldWork::kStartupScript)
        std::filesystem::create_directories("scripts");
    if (held == HeldWork::kSettingsCall) {
        std::ofstream("scripts/init.js") << "function JSONToSettings(text) { " << holdTheScript << " }";
        cocos2d::UserDefault::getInstance()->setStringForKey("SettingsJS", "{\"level\":42}");
        if (!cocos2d::UserDefault::getInstance()->flush()) std::_Exit(2);
        cocos2d::UserDefault::destroyInstance();
    }
    if (held == HeldWork::kStartupScript) std::ofstream("scripts/init.js") << holdTheScript;
    std::atomic<bool> loaderFailed{false};
    TerminableView* view = nullptr;
    const auto endAndHold = [&] {
        askToEnd(ending, view);
        holdForEver();
    };
    zqSetLogSink([&](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        if (line.find("[ZQModelController] load data - fail") != std::string::npos) loaderFailed = true;
        // On the main thread, in the script: the log's lock is held here, so the script is held
        // in the watchdog's next look instead, where the watch's own line can still be written.
        if (line.find(kHeldScriptLine) != std::string::npos) {
            inTheHeldScript = endAndHold;
            JS_AddInterruptCallback(ZQScriptController::current()->getContext(), runInTheHeldScript);
        }
        // On the main thread, after the schema's classes are installed and before the loader
        // starts: the step that makes the health component is held inside.
        if (held == HeldWork::kLoaderStep && line == "[ZQPAppDelegate] game loading: start") {
            ZQModelController* controller = ZQModelController::getInstance();
            controller->registerModelClass("ZQModelComponentHealth",
                                           [&endAndHold, make = controller->creators().at("ZQModelComponentHealth")] {
                                               endAndHold();
                                               return make();
                                           });
        }
    });
    // The test game's only pictures are the splash, when written, and the atlas's.
    cocos2d::Image::holdDecodesForTests([&](const std::string&) {
        if (held == HeldWork::kSplashDecode || held == HeldWork::kAtlasDecode) endAndHold();
    });
    ZQLoaderThread::holdFailuresUntilStopped(failedLoad);
    view = new TerminableView([&] {
        if (held == HeldWork::kMainThread && (!failedLoad || loaderFailed)) endAndHold();
    });
    runThePlayerIn(view);
}

}  // namespace

// An end asked for before the hand-over (a termination signal, the window's close) ends the
// player whatever the loading's work is doing, and with the status the README gives: each run
// is a process of its own in which the end comes inside a piece of work that a gate then holds
// for ever, so that the player ends only if it waits for none of it. The splash's and the
// atlas's decodes are given up, the loader's step is left, and work on the main thread that
// cannot be cut (in a frame, a settings call of the player's own that the close rule spares,
// a start-up script) is not waited for: the loading end watch ends the process, at a close as
// at a signal. No hand-over is made: nothing of the player's progress changes. A picture given
// up is not named as one that cannot be read.
TEST_F(ZQPAppDelegateTest, AnEndBeforeTheHandOverWaitsForNoWorkOfTheLoading) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using ::testing::AllOf;
    using ::testing::HasSubstr;
    using ::testing::Not;
    const zqtest::TempFolder runsFolders;
    const zqtest::ScopedEnvironmentVariable tmpdir("TMPDIR", runsFolders.path().c_str());
    const char* const watchLine = "[ZQPAppDelegate] ended while loading, without waiting for the work under way";
    const char* const closeSeen = "[ZQPAppDelegate] the window's close came while loading";
    const char* const signalSeen = "[ZQPAppDelegate] a termination signal came while loading";
    struct Case {
        const char* name;
        Ending ending;
        HeldWork held;
        bool failedLoad;
        int status;
        std::vector<std::string> logged;  // lines the run writes
    };
    const Case cases[] = {
        {"SIGTERM in the splash's decode", Ending::kTerminationSignal, HeldWork::kSplashDecode, false, 0,
         {"[ZQPAppDelegate] game loading: start"}},
        {"the window's close in the splash's decode", Ending::kWindowClose, HeldWork::kSplashDecode, false, 0,
         {"[ZQPAppDelegate] game loading: start"}},
        {"SIGTERM in the atlas's decode", Ending::kTerminationSignal, HeldWork::kAtlasDecode, false, 0,
         {"End loading data"}},
        {"the window's close in the atlas's decode", Ending::kWindowClose, HeldWork::kAtlasDecode, false, 0,
         {"End loading data"}},
        {"SIGTERM in a step of the loader", Ending::kTerminationSignal, HeldWork::kLoaderStep, false, 0,
         {"[ZQPAppDelegate] game loading: start"}},
        {"the window's close in a step of the loader", Ending::kWindowClose, HeldWork::kLoaderStep, false, 0,
         {"[ZQPAppDelegate] game loading: start"}},
        {"SIGTERM in work of the main thread", Ending::kTerminationSignal, HeldWork::kMainThread, false, 0,
         {signalSeen, watchLine}},
        {"the window's close in work of the main thread", Ending::kWindowClose, HeldWork::kMainThread, false, 0,
         {closeSeen, watchLine}},
        {"SIGTERM in JSONToSettings at the start", Ending::kTerminationSignal, HeldWork::kSettingsCall, false, 0,
         {"End loading data", signalSeen, watchLine}},
        {"the window's close in JSONToSettings at the start", Ending::kWindowClose, HeldWork::kSettingsCall, false, 0,
         {"End loading data", closeSeen, watchLine}},
        {"SIGTERM in a start-up script", Ending::kTerminationSignal, HeldWork::kStartupScript, false, 0,
         {signalSeen, watchLine}},
        {"the window's close in a start-up script", Ending::kWindowClose, HeldWork::kStartupScript, false, 0,
         {closeSeen, watchLine}},
        // Last: the data file stays damaged.
        {"SIGTERM in work of the main thread after the load failed", Ending::kTerminationSignal,
         HeldWork::kMainThread, true, 1, {signalSeen, "[ZQPAppDelegate] loading failed"}},
        {"the window's close in work of the main thread after the load failed", Ending::kWindowClose,
         HeldWork::kMainThread, true, 1, {closeSeen, "[ZQPAppDelegate] loading failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failedLoad) damageALaterDataFile();
        std::vector<::testing::Matcher<const std::string&>> lines;
        for (const std::string& line : c.logged) lines.push_back(HasSubstr(line));
        EXPECT_EXIT(runEndingWhileWorkIsHeld(c.ending, c.held, c.failedLoad), ::testing::ExitedWithCode(c.status),
                    AllOf(::testing::AllOfArray(lines), Not(HasSubstr("loading screens")), Not(HasSubstr("[Image]"))));
    }
}

namespace {

// How many loading end watches have a thread in this process, found by the threads' name.
int endWatchThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == ZQLoadingEndWatch::kThreadName) ++count;
    }
    return count;
}

// The player's own run (its entry, loop and end) of the test game, with the end asked for in
// the first frame after the hand-over, which a gate then holds for longer than the loading end
// watch's grace: a watch of the test's own, started as the end is asked for, measures the
// grace, and the gate opens once it is over and no other watch is left (one still watching
// would end the process at its grace). The marker, set before the end is asked for, reaches
// the store only by the end's save. The log goes to standard error.
[[noreturn]] void runEndingAfterTheHandOver(Ending ending, const std::string& marker) {
    zqInstallTerminationHandler();
    logToStandardError();
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool asked = false;
    TerminableView* view = nullptr;
    view = new TerminableView([&] {
        if (asked || !zqIsDataLoaded()) return;
        asked = true;
        cocos2d::UserDefault::getInstance()->setStringForKey("marker", marker);
        // Never deleted: the process ends while it stands. Its own thread is the one left when
        // its end runs, unless a watch of the player's still watches.
        auto* grace = new ZQLoadingEndWatch();
        ZQLoadingEndWatch::Calls calls;
        calls.closeRequested = [view] { return view->isCloseRequestedFromAnyThread(); };
        calls.end = [&] {
            if (endWatchThreads() != 1) return;
            {
                std::lock_guard<std::mutex> lock(mutex);
                open = true;
            }
            changed.notify_all();
        };
        grace->start(zqTerminationFd(), ZQLoadingEndWatch::kGrace, std::move(calls));
        askToEnd(ending, view);
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return open; });
    });
    runThePlayerIn(view);
}

// The store files that the runs of a test left in the folder that holds their game folders.
std::vector<std::string> storesIn(const std::string& folder) {
    std::vector<std::string> stores;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename() == "UserDefault.xml") {
            std::ifstream in(entry.path());
            stores.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return stores;
}

}  // namespace

// From the hand-over on, the end is the main thread's alone, however long a frame holds it up:
// a termination signal or the window's close that comes while the main thread is held for
// longer than the loading end watch's grace ends the player once the main thread is free, as
// at any time in play: with status 0, the end's save made, and no line of the watch's.
TEST_F(ZQPAppDelegateTest, AfterTheHandOverTheEndWaitsForTheMainThreadHoweverLongItIsHeld) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using ::testing::AllOf;
    using ::testing::HasSubstr;
    using ::testing::Not;
    const zqtest::TempFolder runsFolders;
    const zqtest::ScopedEnvironmentVariable tmpdir("TMPDIR", runsFolders.path().c_str());
    struct Case {
        const char* name;
        Ending ending;
        const char* marker;
    };
    const Case cases[] = {
        {"SIGTERM", Ending::kTerminationSignal, "saved at the end of a SIGTERM"},
        {"the window's close", Ending::kWindowClose, "saved at the end of a window's close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(runEndingAfterTheHandOver(c.ending, c.marker), ::testing::ExitedWithCode(0),
                    AllOf(HasSubstr("loading screens"), HasSubstr("[ZQPSettingsController] - save complete"),
                          Not(HasSubstr("while loading"))));
        const std::vector<std::string> stores = storesIn(runsFolders.path());
        EXPECT_TRUE(std::any_of(stores.begin(), stores.end(),
                                [&](const std::string& store) { return store.find(c.marker) != std::string::npos; }))
            << "no store holds " << c.marker;
    }
}

namespace {

// The player's own run (its entry, loop and end) of the test game, with the end asked for once
// the loader has finished and its data waits for the hand-over, in the frame that makes the
// hand-over: after the frame's look for the end, before its work. The log goes to standard
// error.
[[noreturn]] void runEndingAsTheLoaderFinishes(Ending ending) {
    zqInstallTerminationHandler();
    logToStandardError();
    bool asked = false;
    TerminableView* view = nullptr;
    view = new TerminableView(nullptr, [&] {
        // The loading screen's frame work, the hand-over's poll among it, runs once its scene runs.
        ZQPScreenUi* loading = ZQPScreenRunner::getInstance()->uiScreen();
        if (asked || !loading || !loading->isRunning()) return;
        auto* delegate = dynamic_cast<ZQPAppDelegate*>(cocos2d::Application::getInstance());
        if (!delegate) std::_Exit(2);
        // The loader's done flag is up once it no longer runs.
        zqtest::waitUntil([&] { return !delegate->isLoading(); });
        asked = true;
        askToEnd(ending, view);
    });
    runThePlayerIn(view);
}

}  // namespace

// An end asked for between the loader's last step and the hand-over leaves the game as it was:
// no hand-over begins, so no service, no settings load and no ad starts (the hand-over's first
// line comes before them), and the player ends with status 0.
TEST_F(ZQPAppDelegateTest, AnEndAskedForAsTheLoaderFinishesBeginsNoHandOver) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using ::testing::AllOf;
    using ::testing::ContainsRegex;
    using ::testing::HasSubstr;
    using ::testing::Not;
    const zqtest::TempFolder runsFolders;
    const zqtest::ScopedEnvironmentVariable tmpdir("TMPDIR", runsFolders.path().c_str());
    for (const Ending ending : {Ending::kTerminationSignal, Ending::kWindowClose}) {
        SCOPED_TRACE(ending == Ending::kTerminationSignal ? "SIGTERM" : "the window's close");
        EXPECT_EXIT(runEndingAsTheLoaderFinishes(ending), ::testing::ExitedWithCode(0),
                    AllOf(HasSubstr("[ZQPAppDelegate] game loading: start"), Not(HasSubstr("End loading data")),
                          Not(ContainsRegex("game loading: start.*\\[ZQPSettingsController\\] - load complete")),
                          Not(HasSubstr("loading screens"))));
    }
}
