/*
 * Runs a thread that wakes each tick, notes that a tick has passed and, while a script is marked
 * as running, asks the engine for its interrupt callback.
 */
#include "script/ZQScriptWatchdog.h"

#include <js/Interrupt.h>

ZQScriptWatchdog::ZQScriptWatchdog(JSContext* cx, std::chrono::milliseconds tick)
    : m_context(cx), m_tick(tick), m_thread([this] { watch(); }) {}

ZQScriptWatchdog::~ZQScriptWatchdog() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so that the thread cannot miss the wake between testing m_ending and
        // waiting.
        m_ending = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void ZQScriptWatchdog::watch() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_wake.wait_for(lock, m_tick, [this] { return m_ending; })) {
        m_tickPassed.store(true, std::memory_order_relaxed);
        // The one engine call that may come from another thread.
        if (m_running.load(std::memory_order_relaxed)) JS_RequestInterruptCallback(m_context);
    }
}
