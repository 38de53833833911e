#include "platform/ZQRandom.h"

#include <atomic>

namespace {
// The original generator starts from seed 1 when nobody seeds it.
std::atomic<uint32_t> g_state{1};
}  // namespace

int zqRand() {
    uint32_t state = g_state.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = state * 214013u + 2531011u;
    } while (!g_state.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

void zqSrand(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }
