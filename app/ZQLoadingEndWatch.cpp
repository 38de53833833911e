/*
 * A thread waits for a request to end, leaves the main thread a grace to take it up, then calls
 * end() itself. m_phase, changed under m_mutex, decides which side gets the end. A takeover
 * interrupts either wait: the pipe wakes poll(), m_changed the grace.
 */
#include "app/ZQLoadingEndWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

ZQLoadingEndWatch::~ZQLoadingEndWatch() {
    standDown();
    // standDown() does not join when the watch has already taken the end, and destroying a
    // joinable thread would terminate the process.
    if (m_thread.joinable()) m_thread.join();
    for (int end : m_wake)
        if (end >= 0) ::close(end);
}

void ZQLoadingEndWatch::start(int signalled, std::chrono::milliseconds grace, Calls calls) {
    if ((signalled < 0 && !calls.closeRequested) || m_thread.joinable()) return;
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        m_wake[0] = m_wake[1] = -1;
        return;
    }
    m_calls = std::move(calls);
    try {
        m_thread = std::thread([this, signalled, grace] {
            pthread_setname_np(pthread_self(), kThreadName);
            watch(signalled, grace);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the main thread's own end is all there is.
    }
}

bool ZQLoadingEndWatch::waitForTheEnd(int signalled, Ending* ending) {
    // poll() skips a negative descriptor, so with signalled at -1 only the wake pipe can end the
    // wait early.
    pollfd looks[2] = {{signalled, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    const int timeout = m_calls.closeRequested ? static_cast<int>(kCloseLookInterval.count()) : -1;
    for (;;) {
        const int ready = ::poll(looks, 2, timeout);
        if (ready < 0 && errno == EINTR) continue;
        // Woken because the end was taken over (or nothing can be watched).
        if (ready < 0 || looks[1].revents != 0) return false;
        if (looks[0].revents != 0) {
            *ending = Ending::kTerminationSignal;
            return true;
        }
        if (m_calls.closeRequested && m_calls.closeRequested()) {
            *ending = Ending::kWindowClose;
            return true;
        }
    }
}

void ZQLoadingEndWatch::watch(int signalled, std::chrono::milliseconds grace) {
    Ending ending = Ending::kTerminationSignal;
    if (!waitForTheEnd(signalled, &ending)) return;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_phase != Phase::kWatching) return;
    if (m_calls.graceBegins) m_calls.graceBegins(ending);
    // True when the end was taken over within the grace. On a timeout the lock is held again, so
    // no takeover can slip in before kEnding is set.
    if (m_changed.wait_for(lock, grace, [this] { return m_phase != Phase::kWatching; })) return;
    m_phase = Phase::kEnding;
    lock.unlock();
    m_calls.end();
}

// pause() returns after each handled signal, hence the loop around it.
void ZQLoadingEndWatch::takeOver() {
    // The watch is ending the process: nothing may happen here any more.
    if (!standDown())
        for (;;) ::pause();
}

bool ZQLoadingEndWatch::standDown() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_phase == Phase::kEnding) return false;
        m_phase = Phase::kTakenOver;
    }
    m_changed.notify_all();
    if (m_wake[1] >= 0) {
        // Nothing reads this byte, so the pipe stays readable and the wake-up holds even when the
        // thread has yet to reach poll().
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
    }
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
    return true;
}
