#pragma once

// Counts the global allocations made between start and stop (test binaries that link
// ZQAllocationCounter.cpp replace the global operator new).
namespace zqtest {

void startCountingAllocations();
// The allocations since the start.
long stopCountingAllocations();

}  // namespace zqtest
