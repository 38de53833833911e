#pragma once

#include <atomic>
#include <string>

#include "app/ZQLoaderThread.h"
#include "app/ZQLoadingEndWatch.h"
#include "engine/platform/Application.h"

namespace cocos2d {
class GLView;
}

// The player's application object. At launch it shows the loading screen and starts the
// loader thread, which reads the game's data while the main thread draws; the loading
// screen polls finishLoading every frame, which, once the thread has finished, hands the
// data over on the main thread (settings, atlases, fonts, buttons, lives) and opens the
// first screen along the start screen's "Load" connection.
//
// A loader that fails (a damaged file, an exception), or loading that opens no first screen
// (no start screen, one that leads nowhere), ends the program cleanly: the error is logged
// and shown in a message box, and the main loop ends with a non-zero exit status. shutdown(), called once
// the main loop has ended, stops the loader before anything it uses goes away and saves
// the player's progress.
//
// An end asked for before the hand-over (a termination signal, the window's close) ends the
// player at once, whatever the loader or the loading screen is doing: nothing of the player's
// progress has changed yet. The main thread waits on no long work meanwhile without looking
// for the end (a picture's decode is given up, a script is stopped by the host's close rule,
// the hand-over is not made), and a process that ends does not wait for the loader's step.
// Work that cannot be cut (a texture being made, a script being compiled, a settings call of
// the player's own) is not waited for either: the loading end watch ends the process.
class ZQPAppDelegate : public cocos2d::Application {
public:
    // A launch slower than this (seconds) marks the store's loading-was-slow flag.
    static constexpr float kSlowLaunchSeconds = 0.4f;

    ZQPAppDelegate();
    ~ZQPAppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Shuts down (the progress is saved); then, when asked to, ends the process at once with
    // the exit status, leaving what the process holds (scenes, models, scripts) to the
    // system instead of releasing it piece by piece.
    void applicationLoopDidEnd() override;

    // The hand-over; does nothing until the loader thread has finished, and runs once per
    // finished load.
    void finishLoading();
    // Stops the loader (between two steps), waits for it and saves the progress; once. Before
    // the hand-over, in a process that ends right after, the loader's step is not waited for
    // unless the load has failed (its failure decides the exit status).
    void shutdown();
    // Whether the process ends as soon as the loop has ended and the progress is saved.
    void setEndProcessAfterSave(bool end) { m_endProcessAfterSave = end; }

    // The package key, set by the entry point before launch.
    void setArchiveKey(const std::string& key) { m_archiveKey = key; }
    // 0, or 1 once loading failed (also when the loop ended before the failure was handed
    // over: see shutdown).
    int exitStatus() const { return m_exitStatus; }
    bool isLoading() const { return m_loader.isRunning(); }

private:
    ZQLoadStepResult loadStep();
    // The atlases' and the fonts' pictures, in the hand-over; false as soon as the end is asked
    // for.
    bool loadAtlasesAndFonts();
    void openFirstScreen();
    // The plain reason of a failed load, for the box; the loader's error logged.
    std::string loadingFailure() const;
    // Ends the program with exit status 1, the plain reason logged and shown.
    void failLoading(const std::string& report);
    // Whether the load has failed or will end failed; any thread.
    bool loadHasFailed() const;
    // Starts the loading end watch on the termination signal and the view's close.
    void watchForTheEndWhileLoading();
    // The end is the main thread's from now on: the watch stands down and pictures are no
    // longer given up. Returns at once.
    void takeOverTheEnd();
    // On the watch's thread, at a termination signal or a close the main thread has not taken
    // up: ends the process with the status the main thread would give.
    [[noreturn]] void endFromTheWatch();

    std::string m_archiveKey;
    std::atomic<bool> m_loadingDone{false};
    ZQLoaderThread m_loader;
    int m_exitStatus = 0;
    bool m_shutDown = false;
    bool m_endProcessAfterSave = false;
    // The view the watch looks at for the close, held until the end is taken over.
    cocos2d::GLView* m_watchedView = nullptr;
    // Declared after the loader, so that it ends first: its end calls on the loader.
    ZQLoadingEndWatch m_endWatch;
};

// Set once the hand-over has run; the settings store saves nothing before.
bool zqIsDataLoaded();
