#include "platform/ZQHeapPolicy.h"

#include <malloc.h>

namespace {

// glibc's own starting bar, kept from then on.
constexpr int kOwnMappingFrom = 128 * 1024;

}  // namespace

void zqKeepLargeBlocksOutOfTheHeap() { mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom); }
