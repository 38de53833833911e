#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Ends the player at a termination signal or the window's close that comes while its game is
// loading, whatever the main thread is doing then.
//
// The main thread ends the player itself at its next frame, and before the hand-over it waits
// on no long work without looking for the end. Some work cannot be cut though: a picture being
// made a texture, a script being compiled, each a single call into a library, and a settings
// call of the player's own, which the scripts' close rule spares. Before the hand-over nothing
// of the player's progress has changed, so nothing is lost by not waiting for it: an end that
// the main thread has not taken up within the grace ends the process from the watch's own
// thread.
//
// The signal is seen at once (its descriptor wakes the watch). The close is looked for every
// kCloseLookInterval, in the window system's queue too (see GLView::isCloseRequestedFromAnyThread):
// a main thread held up reads no events, so SDL never learns of the close meanwhile.
//
// The main thread takes the end over at the hand-over and when its loop ends; from then on the
// watch does nothing (its thread has ended), and the main thread ends the player as at any
// other time.
class ZQLoadingEndWatch {
public:
    // How long the main thread has to take up an end itself, which it does within a frame
    // when it is free: its own end also writes what only it may (the count of script error
    // lines left out).
    static constexpr std::chrono::milliseconds kGrace{500};
    // How often the window's close is looked for: a close is seen within this, then the grace
    // runs, all within a second. A look costs a few system calls.
    static constexpr std::chrono::milliseconds kCloseLookInterval{100};
    // The name of the watch's thread, as a debugger or `top -H` shows it.
    static constexpr const char* kThreadName = "zq end watch";

    enum class Ending { kTerminationSignal, kWindowClose };

    struct Calls {
        // Whether the window's close has been asked for: on the watch's thread, so it must
        // read no events and never wait. None: only the signal is watched.
        std::function<bool()> closeRequested;
        // The end has been asked for and the grace begins, on the watch's thread; the watch's
        // lock is held meanwhile, so takeOver waits for it to return and must not be called
        // from it. Optional.
        std::function<void(Ending)> graceBegins;
        // The grace has passed and the end has not been taken over: in the player it ends the
        // process. Once.
        std::function<void()> end;
    };

    ZQLoadingEndWatch() = default;
    // Stands down and waits for the watch's thread.
    ~ZQLoadingEndWatch();
    ZQLoadingEndWatch(const ZQLoadingEndWatch&) = delete;
    ZQLoadingEndWatch& operator=(const ZQLoadingEndWatch&) = delete;

    // Watches `signalled` (a descriptor that becomes readable, and stays so, at the signal:
    // see platform/ZQTermination.h; -1 for none) and the window's close. Nothing is watched
    // when there is neither.
    void start(int signalled, std::chrono::milliseconds grace, Calls calls);
    // The end belongs to the calling thread from now on; returns at once, also within the
    // grace. When the watch has already taken the end, this never returns: the process is
    // ending.
    void takeOver();

private:
    enum class Phase { kWatching, kTakenOver, kEnding };

    void watch(int signalled, std::chrono::milliseconds grace);
    // Waits for the signal or the close; false when the end was taken over first (or nothing
    // can be watched).
    bool waitForTheEnd(int signalled, Ending* ending);
    // Takes the end from the watch and waits for its thread; false when the watch has taken it.
    bool standDown();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Phase m_phase = Phase::kWatching;
    // Wakes the watch's wait for the signal when the end is taken over.
    int m_wake[2] = {-1, -1};
    Calls m_calls;
    std::thread m_thread;
};
