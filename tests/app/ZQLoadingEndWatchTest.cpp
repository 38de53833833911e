#include "app/ZQLoadingEndWatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

#include "tests/engine/support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using WatchedEnd = ZQLoadingEndWatch::Ending;

// A descriptor that becomes readable at the "signal", as the termination handler's does.
class Signal {
public:
    Signal() { EXPECT_EQ(::pipe(m_ends), 0); }
    ~Signal() {
        ::close(m_ends[0]);
        ::close(m_ends[1]);
    }
    int fd() const { return m_ends[0]; }
    void raise() {
        const char byte = 1;
        EXPECT_EQ(::write(m_ends[1], &byte, 1), 1);
    }

private:
    int m_ends[2] = {-1, -1};
};

// The watch ends the process (here: notes that it would) only at a signal or a window's close
// that the main thread has not taken up within the grace; once the end is taken over, before
// the end comes or within the grace, it does nothing. Taking over waits for the watch's
// thread, and so does the watch's end: what it did is known then, however the threads were
// timed.
//
// Taken over within the grace: the take-over comes once the watch waits out the grace (it says
// so with its lock held, which the take-over needs), and the grace is a day. The take-over
// wakes the watch and so returns at once: one that left the watch waiting out the grace would
// hold the test until CTest's timeout ends it.
TEST(ZQLoadingEndWatchTest, EndsOnlyAtAnEndNobodyTookUpWithinTheGrace) {
    enum class Moment { kNever, kBeforeTheEnd, kWithinTheGrace };
    struct Case {
        const char* name;
        WatchedEnd ending;
        Moment takeOver;
        std::chrono::milliseconds grace;
    };
    const Case cases[] = {
        {"a signal nobody takes up", WatchedEnd::kTerminationSignal, Moment::kNever, 0ms},
        {"a signal after the take-over", WatchedEnd::kTerminationSignal, Moment::kBeforeTheEnd, 0ms},
        {"a signal taken up within the grace", WatchedEnd::kTerminationSignal, Moment::kWithinTheGrace, 24h},
        {"a close nobody takes up", WatchedEnd::kWindowClose, Moment::kNever, 0ms},
        {"a close after the take-over", WatchedEnd::kWindowClose, Moment::kBeforeTheEnd, 0ms},
        {"a close taken up within the grace", WatchedEnd::kWindowClose, Moment::kWithinTheGrace, 24h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool ends = c.takeOver == Moment::kNever;
        Signal signal;
        std::atomic<bool> closeAsked{false};
        std::atomic<int> graces{0};
        std::atomic<int> endings{0};
        WatchedEnd seen = WatchedEnd::kTerminationSignal;
        {
            ZQLoadingEndWatch watch;
            ZQLoadingEndWatch::Calls calls;
            calls.closeRequested = [&] { return closeAsked.load(); };
            calls.graceBegins = [&](WatchedEnd ending) {
                seen = ending;
                ++graces;
            };
            calls.end = [&] { ++endings; };
            watch.start(signal.fd(), c.grace, std::move(calls));
            if (c.takeOver == Moment::kBeforeTheEnd) watch.takeOver();
            if (c.ending == WatchedEnd::kTerminationSignal) {
                signal.raise();
            } else {
                closeAsked = true;
            }
            if (c.takeOver == Moment::kWithinTheGrace) {
                zqtest::waitUntil([&] { return graces.load() > 0; });
                watch.takeOver();
            }
            if (ends) zqtest::waitUntil([&] { return endings.load() > 0; });
        }
        // The watch's thread has ended with the watch: nothing more can come.
        EXPECT_EQ(endings, ends ? 1 : 0);
        EXPECT_EQ(graces, c.takeOver == Moment::kBeforeTheEnd ? 0 : 1);
        if (graces > 0) {
            EXPECT_EQ(seen, c.ending);
        }
    }
}

}  // namespace
