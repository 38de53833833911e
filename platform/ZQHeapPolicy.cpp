#include "platform/ZQHeapPolicy.h"

#include <malloc.h>

namespace {

// Above the blocks the driver takes and frees over and over while it starts, below those
// that leave holes worth giving back.
constexpr int kOwnMappingFrom = 1024 * 1024;

}  // namespace

void zqKeepLargeBlocksOutOfTheHeap() { mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom); }
