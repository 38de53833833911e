#pragma once

#include <atomic>
#include <cstdint>

// How many links between models have been removed in this process (a child taken from its
// parent, or a parent with children destroyed). While no link is removed, the depths and
// heights the nesting guard remembers stay exact; a removal may leave some too large. A
// model notes the count when it knows a measure exact, and the measure is still exact while
// the count has not moved since.
//
// The count stops at its largest value rather than wrapping round to an old one: from there
// on no measure is taken for exact, and the guard counts again each time, as it would
// after any removal.
namespace zqunlink {

inline std::atomic<std::uint32_t> g_removals{0};
constexpr std::uint32_t kSaturated = UINT32_MAX;

inline std::uint32_t count() { return g_removals.load(std::memory_order_relaxed); }

// Models of different trees change on different threads (the loader's and the main one).
inline void record() {
    std::uint32_t seen = count();
    while (seen != kSaturated && !g_removals.compare_exchange_weak(seen, seen + 1, std::memory_order_relaxed)) {
    }
}

inline bool noneSince(std::uint32_t noted) { return noted == count() && noted != kSaturated; }

}  // namespace zqunlink
