#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "model/ZQModelLoaderState.h"

// The thread that reads the game data behind the loading screen: it runs one load step
// after another until a step answers finished or failed, then raises its done flag.
//
// Nothing it does can end the process: an exception from a step is caught and becomes a
// failure with the exception's text. The thread is never detached: stop() asks it to
// stop between two steps and waits for it, so nothing it uses is destroyed while it runs;
// the destructor stops it too. A process about to end may only ask it to stop, and need not
// wait for the step it is in (see ZQPAppDelegate::shutdown).
class ZQLoaderThread {
public:
    using Step = std::function<ZQLoadStepResult()>;
    enum class Outcome { kNone, kFinished, kFailed, kStopped };

    ZQLoaderThread() = default;
    ~ZQLoaderThread();
    ZQLoaderThread(const ZQLoaderThread&) = delete;
    ZQLoaderThread& operator=(const ZQLoaderThread&) = delete;

    // Starts the thread; onDone runs on it once, after the last step (also after a
    // failure or a stop), before the thread counts as ended.
    void start(Step step, std::function<void()> onDone);
    // Asks the thread to stop after the step it is in and waits for it to end.
    void stop();
    // Asks the thread to stop after the step it is in; any thread may ask.
    void requestStop();
    // Waits until the thread has ended (its outcome set), from any thread but the one that
    // joins it: unlike join(), several threads may wait at once.
    void waitUntilEnded();
    // How many threads wait in waitUntilEnded now.
    int waitingUntilEnded() const;
    // For tests: while set, a step that fails holds its failure (the thread neither ends nor
    // says it is done) until stop() is asked for. A test that ends the main loop between a
    // failure and its hand-over then finds the failing step still running when the loop
    // ends, however the threads are timed: only an end that waits for the loader sees it.
    static void holdFailuresUntilStopped(bool hold);
    // Waits for the thread to end (it has, once onDone ran).
    void join();
    // True from start() until the thread has done all it does, onDone included.
    bool isRunning() const { return m_running.load(); }

    // Read after the thread ended.
    Outcome outcome() const;
    std::string errorText() const;

private:
    void run(const Step& step, const std::function<void()>& onDone);
    void finish(Outcome outcome, const std::string& errorText);
    void waitForStopRequest();

    std::thread m_thread;
    mutable std::mutex m_stopMutex;
    std::condition_variable m_stopAsked;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_running{false};
    std::condition_variable m_ended;
    // Under m_stopMutex.
    int m_waiting = 0;
    mutable std::mutex m_resultMutex;
    Outcome m_outcome = Outcome::kNone;
    std::string m_errorText;
};
