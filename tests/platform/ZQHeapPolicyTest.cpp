#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "platform/ZQHeapPolicy.h"

namespace {

// Keeps a block's allocation from being optimised away.
void* volatile g_kept = nullptr;

void* touchedBlock(size_t bytes) {
    void* block = std::malloc(bytes);
    if (block) std::memset(block, 1, 4096);
    g_kept = block;
    return block;
}

}  // namespace

// After a large block is freed, the next large one must still come from a mapping of its
// own (given back whole when freed), not from the heap, whose holes stay resident.
TEST(ZQHeapPolicyTest, AFreedLargeBlockDoesNotPullTheNextLargeOnesIntoTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator replaces glibc's";
#endif
    zqKeepLargeBlocksOutOfTheHeap();
    // Freeing a block this size would raise glibc's own bar above every size below.
    std::free(touchedBlock(size_t{24} << 20));
    for (size_t bytes : {size_t{1} << 20, size_t{4} << 20, size_t{16} << 20}) {
        SCOPED_TRACE(bytes);
        const size_t mappedBefore = mallinfo2().hblkhd;
        void* block = touchedBlock(bytes);
        const size_t mappedAfter = mallinfo2().hblkhd;
        std::free(block);
        EXPECT_GE(mappedAfter - mappedBefore, bytes) << "served from a mapping of its own";
    }
}
