#pragma once

#include <time.h>

#include <chrono>

// The clock a call into script is timed by. Every call into script reads it on the way in,
// and on a virtual machine the precise monotonic clock costs about as much as a small
// script function itself; the coarse one is read from memory the kernel keeps up to date
// (a few milliseconds behind at most), well within what a call's time budget needs.
struct ZQScriptCallClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ZQScriptCallClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
    }
};
