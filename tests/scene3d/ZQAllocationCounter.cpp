#include "tests/scene3d/ZQAllocationCounter.h"

#include "model/ZQModelMemory.h"

namespace zqtest {

namespace {

unsigned long t_start = 0;

}  // namespace

void startCountingAllocations() { t_start = zqmemory::newCallsOnThisThread(); }

long stopCountingAllocations() { return static_cast<long>(zqmemory::newCallsOnThisThread() - t_start); }

}  // namespace zqtest
