// The loading hand-over on a headless engine, and the ways the player ends when the game
// cannot be loaded.
#include "app/ZQPAppDelegate.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "app/ZQPlayerMain.h"
#include "common/ZQLog.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/GLView.h"
#include "game2d/ZQPInputController.h"
#include "model/ZQModelController.h"
#include "model/ZQPackagePassword.h"
#include "schema/ZQModelComponentHealth.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelScreen.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenUi.h"
#include "services/ZQPSettingsController.h"
#include "tests/app/ZQAppTestGame.h"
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
        ZQPScreenRunner::getInstance()->reset();
        ZQPScreenNavigator::getInstance().reset();
        cocos2d::Director::getInstance()->purgeDirector();
        cocos2d::SpriteFrameCache::destroyInstance();
        ZQPSettingsController::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        ZQModelController::getInstance()->clear();
        EXPECT_EQ(chdir(m_savedFolder), 0);
        ::unsetenv("ZQ_USER_DATA_DIR");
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
// folder or a pipe end the player with the same error, never with the loose files beside
// it (nor waiting on the pipe).
TEST_F(ZQPAppDelegateTest, APackageThatCannotBeOpenedEndsThePlayerWithAnError) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"not a zip", [] { std::ofstream("data/data.pkg", std::ios::binary) << "this is not a zip package"; }},
        {"a folder", [] { std::filesystem::create_directory("data/data.pkg"); }},
        {"a named pipe", [] { ASSERT_EQ(::mkfifo("data/data.pkg", 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("data/data.pkg");
        forgetLog();
        c.make();
        EXPECT_EQ(zqPlayerMain(ZQPlayerOptions{true}), 1);
        EXPECT_TRUE(logged("[ZQPlayer] cannot read the game's data"));
        EXPECT_TRUE(logged("data/data.pkg cannot be opened as a game package"));
    }
    std::filesystem::remove_all("data/data.pkg");
}

TEST_F(ZQPAppDelegateTest, ADamagedDataFileEndsThePlayerAfterLoadingWithAnError) {
    // A file the loader thread reads (not one of the loading screen's).
    std::ofstream("data/ZQModelComponentHealth.0.attributes.pack", std::ios::binary | std::ios::trunc)
        << "\x92\xc1\xff damaged";
    EXPECT_EQ(zqPlayerMain(ZQPlayerOptions{true}), 1);
    EXPECT_TRUE(logged("[ZQPAppDelegate] loading failed"));
    EXPECT_FALSE(logged("End loading data"));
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
