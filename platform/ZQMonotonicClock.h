#pragma once

#include <cstdint>
#include <functional>

// The system time that protection windows and swipe timings are measured on, in ticks of
// 100 ns. It is monotonic (never the wall clock, which may jump), and it runs on while
// the game is paused. Tests replace its source to move time by hand.
int64_t zqMonotonicTicks();

// Replaces the source of zqMonotonicTicks; an empty function restores the real clock.
void zqSetMonotonicClockSource(std::function<int64_t()> source);

constexpr int64_t kZQTicksPerMillisecond = 10000;
