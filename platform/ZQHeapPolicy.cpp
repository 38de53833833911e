#include "platform/ZQHeapPolicy.h"

#include <malloc.h>

namespace {

// Above the blocks the driver takes and frees over and over while it starts, below those
// that leave holes worth giving back.
constexpr int kOwnMappingFrom = 1024 * 1024;
// Free memory at the top of the heap beyond this much is given back to the system: twice
// the bar, as glibc sets it when it moves the bar itself.
constexpr int kGiveBackAbove = 2 * kOwnMappingFrom;

}  // namespace

void zqKeepLargeBlocksOutOfTheHeap() {
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    mallopt(M_TRIM_THRESHOLD, kGiveBackAbove);
}
