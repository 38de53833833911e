// The window's close while the game loads, in a real window on a private X server: the close
// the window manager sends (here a second client of the server, as a window manager is) ends
// the player while its main thread is held up in work that cannot be cut, and so reads no
// events. Each run is a process of its own, whose main thread a gate holds for ever once the
// close has been sent: the player ends only if the loading end watch sees the close in the
// window's own connection.
// Before the X headers, whose macros (None, Bool) would clash with its names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jsapi.h>
#include <limits.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/ZQPlayerMain.h"
#include "common/ZQLog.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/GLViewImpl.h"
#include "platform/ZQTermination.h"
#include "platform/ZQX11Window.h"
#include "script/ZQScriptController.h"
#include "tests/app/ZQAppTestGame.h"
#include "tests/engine/ScopedEnvironmentVariable.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/WindowManagerClose.h"
#include "tests/engine/support/XvfbServer.h"

namespace {

// Each test in a fresh game folder, as the player's working folder, with the player's store
// in the folder too, on a private X server.
class ZQLoadingWindowCloseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<zqtest::XvfbServer>();
        std::string error;
        if (!server->start(&error)) serverError = error;
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        ASSERT_TRUE(serverError.empty()) << serverError;
        ASSERT_NE(getcwd(m_savedFolder, sizeof m_savedFolder), nullptr);
        ::setenv("ZQ_USER_DATA_DIR", folder.file("user").c_str(), 1);
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        zqtest::writeAppTestGame(folder.path());
        ASSERT_EQ(chdir(folder.path().c_str()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(m_savedFolder), 0);
        ::unsetenv("ZQ_USER_DATA_DIR");
    }

    static inline std::unique_ptr<zqtest::XvfbServer> server;
    static inline std::string serverError;
    zqtest::TempFolder folder;

private:
    char m_savedFolder[PATH_MAX] = {};
};

enum class HeldWork {
    kSettingsCall,  // JSONToSettings taking the stored text back in the hand-over
    kFrame,         // a frame of the loading screen: as a picture being made a texture
};

// Sends the window manager's close to the player's window from a connection of its own.
void closeThePlayersWindow() {
    auto* view = dynamic_cast<cocos2d::GLViewImpl*>(cocos2d::Director::getInstance()->getOpenGLView());
    const std::optional<ZQX11Window> window = zqX11WindowOf(view ? view->getWindow() : nullptr);
    Display* manager = XOpenDisplay(nullptr);
    if (!window || !manager || !zqtest::sendWindowManagerClose(manager, window->window)) std::_Exit(2);
    XCloseDisplay(manager);
}

[[noreturn]] void closeAndHoldForEver() {
    closeThePlayersWindow();
    for (;;) ::pause();
}

// What the scripts' watchdog runs on the main thread inside a script that loops, once the
// script has written the line below: the test's own interrupt callback.
const char* const kHeldScriptLine = "zq test: the script work is held";
bool holdInTheScript(JSContext*) { closeAndHoldForEver(); }

// What the held frame's work is scheduled for.
int frameHolder = 0;

// The player's own run (its entry, loop and end) of the test game in a real window, with the
// window's close sent inside a piece of work that then holds the main thread for ever; the
// process ends with the player's exit status. The log goes to standard error.
[[noreturn]] void runClosingWhileWorkIsHeld(HeldWork held) {
    zqInstallTerminationHandler();
    if (held == HeldWork::kSettingsCall) {
        std::filesystem::create_directories("scripts");
        std::ofstream("scripts/init.js") << "function JSONToSettings(text) { log('" << kHeldScriptLine
                                         << "'); for (;;) {} }";
        cocos2d::UserDefault::getInstance()->setStringForKey("SettingsJS", "{\"level\":42}");
        if (!cocos2d::UserDefault::getInstance()->flush()) std::_Exit(2);
        cocos2d::UserDefault::destroyInstance();
    }
    zqSetLogSink([held](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        // On the main thread, in the script: the log's lock is held here, so the script is held
        // in the watchdog's next look instead, where the watch's own line can still be written.
        if (held == HeldWork::kSettingsCall && line.find(kHeldScriptLine) != std::string::npos)
            JS_AddInterruptCallback(ZQScriptController::current()->getContext(), holdInTheScript);
        // On the main thread, before the loading screen's first frame.
        if (held == HeldWork::kFrame && line == "[ZQPAppDelegate] game loading: start")
            cocos2d::Director::getInstance()->getScheduler()->schedulePerFrame(
                [](float) { closeAndHoldForEver(); }, &frameHolder, 0, false);
    });
    ZQPlayerOptions options;
    options.endProcessAfterSave = true;
    std::_Exit(zqPlayerMain(options));
}

}  // namespace

// The close ends the player with status 0 within the loading end watch's grace of being seen,
// and the watch says that it was the window's close.
TEST_F(ZQLoadingWindowCloseTest, TheWindowsCloseEndsThePlayerWhileTheMainThreadIsHeld) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using ::testing::AllOf;
    using ::testing::HasSubstr;
    const zqtest::TempFolder runsFolders;
    const zqtest::ScopedEnvironmentVariable tmpdir("TMPDIR", runsFolders.path().c_str());
    struct Case {
        const char* name;
        HeldWork held;
        const char* logged;  // a line of the work held
    };
    const Case cases[] = {
        {"in JSONToSettings at the start", HeldWork::kSettingsCall, kHeldScriptLine},
        {"in a frame of the loading screen", HeldWork::kFrame, "[ZQPAppDelegate] game loading: start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(runClosingWhileWorkIsHeld(c.held), ::testing::ExitedWithCode(0),
                    AllOf(HasSubstr(c.logged), HasSubstr("[ZQPAppDelegate] the window's close came while loading"),
                          HasSubstr("[ZQPAppDelegate] ended while loading, without waiting for the work under way")));
    }
}
