#include "app/ZQLoadingEndWatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

#include "tests/engine/support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;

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

// The watch ends the process (here: notes that it would) only at a signal the main thread has
// not taken up within the grace; once the end is taken over, before the signal or within the
// grace, it does nothing. Taking over waits for the watch's thread, and so does the watch's
// end: what it did is known then, however the threads were timed.
TEST(ZQLoadingEndWatchTest, EndsOnlyAtASignalNobodyTookUpWithinTheGrace) {
    enum class Moment { kNever, kBeforeTheSignal, kWithinTheGrace };
    struct Case {
        const char* name;
        Moment takeOver;
        std::chrono::milliseconds grace;
    };
    const Case cases[] = {
        {"nobody takes it up", Moment::kNever, 0ms},
        {"taken over before the signal", Moment::kBeforeTheSignal, 0ms},
        // A grace no machine outlasts: the take-over comes within it.
        {"taken up within the grace", Moment::kWithinTheGrace, 10min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool ends = c.takeOver == Moment::kNever;
        Signal signal;
        std::atomic<int> endings{0};
        {
            ZQLoadingEndWatch watch;
            watch.start(signal.fd(), c.grace, [&] { ++endings; });
            if (c.takeOver == Moment::kBeforeTheSignal) watch.takeOver();
            signal.raise();
            if (c.takeOver == Moment::kWithinTheGrace) watch.takeOver();
            if (ends) zqtest::waitUntil([&] { return endings.load() > 0; });
        }
        // The watch's thread has ended with the watch: nothing more can come.
        EXPECT_EQ(endings, ends ? 1 : 0);
    }
}

}  // namespace
