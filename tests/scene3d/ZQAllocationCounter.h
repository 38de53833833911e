#pragma once

// Counts the allocations made with plain `new` on this thread between start and stop.
namespace zqtest {

void startCountingAllocations();
// The allocations since the start.
long stopCountingAllocations();

}  // namespace zqtest
