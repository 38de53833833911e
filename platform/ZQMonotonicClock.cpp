/*
 * Gives the time as a count of 100 ns ticks, taken from the steady clock or, while one is set,
 * from a replacement function held in a function-local static.
 */
#include "platform/ZQMonotonicClock.h"

#include <chrono>
#include <utility>

namespace {

std::function<int64_t()>& source() {
    static std::function<int64_t()> replacement;
    return replacement;
}

}  // namespace

int64_t zqMonotonicTicks() {
    if (source()) return source()();
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(sinceStart).count();
}

void zqSetMonotonicClockSource(std::function<int64_t()> replacement) { source() = std::move(replacement); }
