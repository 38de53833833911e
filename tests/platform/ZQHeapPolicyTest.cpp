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

// A block below the bar, freed at the top of the heap, must leave the heap as it is: the
// 3D scene's driver frees and takes such blocks several times a frame, and a heap that gave
// them back each time would fault their pages in afresh each time. The same block under
// glibc's own amount (128 KB) is given back, which shows that the block lay at the top.
TEST(ZQHeapPolicyTest, ABlockFreedAtTheTopOfTheHeapIsNotGivenBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator replaces glibc's";
#endif
    constexpr size_t kBlock = 900 * 1024;
    constexpr int kGlibcGiveBackAbove = 128 * 1024;
    struct Case {
        const char* heap;
        bool givesBack;
    };
    for (const Case& row : {Case{"glibc's amount", true}, Case{"the policy's", false}}) {
        SCOPED_TRACE(row.heap);
        zqKeepLargeBlocksOutOfTheHeap();
        if (row.givesBack) mallopt(M_TRIM_THRESHOLD, kGlibcGiveBackAbove);
        void* block = touchedBlock(kBlock);
        const size_t heapWithBlock = mallinfo2().arena;
        std::free(block);
        const size_t heapAfterFree = mallinfo2().arena;
        if (row.givesBack) EXPECT_LE(heapAfterFree + kBlock / 2, heapWithBlock) << "the block was not at the top";
        else EXPECT_EQ(heapAfterFree, heapWithBlock) << "the heap gave the freed block back";
    }
    zqKeepLargeBlocksOutOfTheHeap();
}
