#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <js/TypeDecls.h>

// A timer thread beside the script engine. Every tick it marks that a tick has passed and,
// while the main thread is inside script code, asks the engine to call its interrupt
// callback, where the host decides whether the running script may go on (its time budget,
// the memory the scripts hold, a request to close the player). The engine runs the callback
// on the main thread, at the script's next loop turn or call, so a script that never
// returns is still reached. Ended (and joined) before the engine's context.
class ZQScriptWatchdog {
public:
    ZQScriptWatchdog(JSContext* cx, std::chrono::milliseconds tick);
    ~ZQScriptWatchdog();
    ZQScriptWatchdog(const ZQScriptWatchdog&) = delete;
    ZQScriptWatchdog& operator=(const ZQScriptWatchdog&) = delete;

    // Main thread: whether script code is running now.
    void setRunning(bool running) { m_running.store(running, std::memory_order_relaxed); }
    // Whether a tick has passed since the last time this was asked (checks that cost too
    // much for every call are made once per tick). Asked on every call into script: a plain
    // read answers most times, where an exchange would lock the bus each time.
    bool takeTick() {
        return m_tickPassed.load(std::memory_order_relaxed) && m_tickPassed.exchange(false, std::memory_order_relaxed);
    }

private:
    void watch();

    JSContext* m_context;
    const std::chrono::milliseconds m_tick;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_tickPassed{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_ending = false;
    std::thread m_thread;
};
