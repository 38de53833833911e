#include "app/ZQReadAhead.h"

#include <exception>
#include <system_error>
#include <utility>

#include "common/ZQLog.h"

ZQReadAhead::ZQReadAhead(std::function<bool()> work) {
    auto run = [work = std::move(work)] {
        Outcome outcome;
        ZQLogHold hold(outcome.lines);
        try {
            outcome.result = work();
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    };
    try {
        m_work = std::async(std::launch::async, run);
    } catch (const std::system_error&) {
        // No thread to be had: the work is done when its result is taken, as it would have
        // been without a worker.
        m_work = std::async(std::launch::deferred, run);
    }
}

ZQReadAhead::~ZQReadAhead() {
    if (m_work.valid()) m_work.wait();
}

bool ZQReadAhead::take() {
    Outcome outcome = m_work.get();
    zqLogHeldLines(outcome.lines);
    if (outcome.error) std::rethrow_exception(outcome.error);
    return outcome.result;
}
