/*
 * Runs load steps one after another on a worker thread and records how they ended. run() settles
 * one outcome, calls onDone, then clears m_running and wakes the waiters. m_stopMutex pairs with
 * both condition variables; m_resultMutex guards the outcome and its text.
 */
#include "app/ZQLoaderThread.h"

#include <exception>
#include <utility>

namespace {

std::atomic<bool> holdFailures{false};

}  // namespace

ZQLoaderThread::~ZQLoaderThread() { stop(); }

void ZQLoaderThread::holdFailuresUntilStopped(bool hold) { holdFailures = hold; }

void ZQLoaderThread::start(Step step, std::function<void()> onDone) {
    // An earlier run is joined first, because assigning to a thread that is still joinable
    // terminates the process. The flag stop() sets is cleared after it, or the new run would end
    // as stopped before its first step.
    stop();
    m_stopRequested = false;
    m_running = true;
    finish(Outcome::kNone, std::string());
    m_thread = std::thread([this, step = std::move(step), onDone = std::move(onDone)] { run(step, onDone); });
}

void ZQLoaderThread::run(const Step& step, const std::function<void()>& onDone) {
    try {
        for (;;) {
            // Looked at between steps only: a stop asked for during the step that finishes still
            // ends as finished.
            if (m_stopRequested) {
                finish(Outcome::kStopped, std::string());
                break;
            }
            const ZQLoadStepResult result = step();
            if (result == ZQLoadStepResult::kFinished) {
                finish(Outcome::kFinished, std::string());
                break;
            }
            if (result == ZQLoadStepResult::kFailed) {
                if (holdFailures) waitForStopRequest();
                finish(Outcome::kFailed, std::string());
                break;
            }
        }
    } catch (const std::exception& error) {
        finish(Outcome::kFailed, error.what());
    } catch (...) {
        finish(Outcome::kFailed, "unknown exception");
    }
    // Done first: a thread that sees the loader no longer running knows that its data waits
    // for the hand-over.
    if (onDone) onDone();
    {
        // Changed under the lock, so that a waiter that has just found it true cannot miss the
        // wake-up before it sleeps.
        std::lock_guard<std::mutex> lock(m_stopMutex);
        m_running = false;
    }
    m_ended.notify_all();
}

void ZQLoaderThread::stop() {
    requestStop();
    join();
}

void ZQLoaderThread::requestStop() {
    {
        std::lock_guard<std::mutex> lock(m_stopMutex);
        m_stopRequested = true;
    }
    m_stopAsked.notify_all();
}

void ZQLoaderThread::waitUntilEnded() {
    std::unique_lock<std::mutex> lock(m_stopMutex);
    ++m_waiting;
    m_ended.wait(lock, [this] { return !m_running.load(); });
    --m_waiting;
}

int ZQLoaderThread::waitingUntilEnded() const {
    std::lock_guard<std::mutex> lock(m_stopMutex);
    return m_waiting;
}

void ZQLoaderThread::waitForStopRequest() {
    std::unique_lock<std::mutex> lock(m_stopMutex);
    m_stopAsked.wait(lock, [this] { return m_stopRequested.load(); });
}

void ZQLoaderThread::join() {
    // A thread cannot join itself, so a call from a step or from onDone returns without waiting.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void ZQLoaderThread::finish(Outcome outcome, const std::string& errorText) {
    std::lock_guard<std::mutex> lock(m_resultMutex);
    m_outcome = outcome;
    m_errorText = errorText;
}

ZQLoaderThread::Outcome ZQLoaderThread::outcome() const {
    std::lock_guard<std::mutex> lock(m_resultMutex);
    return m_outcome;
}

std::string ZQLoaderThread::errorText() const {
    std::lock_guard<std::mutex> lock(m_resultMutex);
    return m_errorText;
}
