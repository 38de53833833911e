/*
 * Subtracts two readings of this thread's running count of new calls, so both calls need the same
 * thread.
 */
#include "tests/scene3d/ZQAllocationCounter.h"

#include "model/ZQModelMemory.h"

namespace zqtest {

namespace {

unsigned long countedFrom = 0;

}  // namespace

void startCountingAllocations() { countedFrom = zqmemory::newCallsOnThisThread(); }

long stopCountingAllocations() { return static_cast<long>(zqmemory::newCallsOnThisThread() - countedFrom); }

}  // namespace zqtest
