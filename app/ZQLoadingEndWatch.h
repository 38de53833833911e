#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Ends the player at a termination signal that comes while its game is loading, whatever the
// main thread is doing then.
//
// The main thread ends the player itself at its next frame, and before the hand-over it waits
// on no long work without looking for the end. Some work cannot be cut though: a picture being
// made a texture, a script being compiled, each a single call into a library. Before the
// hand-over nothing of the player's progress has changed, so nothing is lost by not waiting for
// it: a signal that the main thread has not taken up within the grace ends the process from
// the watch's own thread.
//
// The main thread takes the end over at the hand-over and when its loop ends; from then on the
// watch does nothing, and the main thread ends the player as at any other time.
class ZQLoadingEndWatch {
public:
    // How long the main thread has to take up a signal itself, which it does within a frame
    // when it is free: its own end also writes what only it may (the count of script error
    // lines left out).
    static constexpr std::chrono::milliseconds kGrace{500};

    ZQLoadingEndWatch() = default;
    // Stands down and waits for the watch's thread.
    ~ZQLoadingEndWatch();
    ZQLoadingEndWatch(const ZQLoadingEndWatch&) = delete;
    ZQLoadingEndWatch& operator=(const ZQLoadingEndWatch&) = delete;

    // Watches `signalled` (a descriptor that becomes readable, and stays so, at the signal:
    // see platform/ZQTermination.h; nothing is watched when it is -1). When the grace after
    // the signal has passed and the end has not been taken over, `end` runs on the watch's
    // thread: in the player it ends the process. Once.
    void start(int signalled, std::chrono::milliseconds grace, std::function<void()> end);
    // The end belongs to the calling thread from now on. When the watch has already taken it,
    // this never returns: the process is ending.
    void takeOver();

private:
    enum class Phase { kWatching, kTakenOver, kEnding };

    void watch(int signalled, std::chrono::milliseconds grace);
    // Takes the end from the watch and waits for its thread; false when the watch has taken it.
    bool standDown();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Phase m_phase = Phase::kWatching;
    // Wakes the watch's wait for the signal when the end is taken over.
    int m_wake[2] = {-1, -1};
    std::function<void()> m_end;
    std::thread m_thread;
};
