#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "model/ZQModelMemory.h"

namespace {

// An object of the memory: its bytes filled with a mark of its own, so that two objects
// given overlapping room, or room given back while still in use, show as a changed mark.
struct MemoryObject {
    unsigned char* bytes;
    size_t size;
    unsigned char mark;
    bool plainNew = false;  // made with plain `new`, which a bulk scope also serves
};

void release(const MemoryObject& made) {
    if (made.plainNew) delete[] made.bytes;
    else zqmemory::release(made.bytes);
}

void markObject(MemoryObject& made) { std::memset(made.bytes, made.mark, made.size); }

bool markIntact(const MemoryObject& made) {
    return std::all_of(made.bytes, made.bytes + made.size, [&](unsigned char b) { return b == made.mark; });
}

// Objects made alone, in groups (some of a group never made) and with plain `new`, inside
// and outside a bulk scope, then released one at a time in a shuffled order: none may overlap another.
std::vector<MemoryObject> makeMemoryObjects(bool bulk, unsigned seed) {
    std::vector<MemoryObject> made;
    std::mt19937 random(seed);
    std::unique_ptr<zqmemory::BulkScope> scope;
    if (bulk) scope = std::make_unique<zqmemory::BulkScope>();
    for (int round = 0; round < 2000; ++round) {
        const size_t size = 1 + random() % 200;
        made.push_back({static_cast<unsigned char*>(zqmemory::allocate(size)), size,
                        static_cast<unsigned char>(made.size())});
        markObject(made.back());
        const size_t sizes[3] = {8 + random() % 90, 1 + random() % 40, 16};
        zqmemory::Group group(zqmemory::Group::slotSize(sizes[0]) + zqmemory::Group::slotSize(sizes[1]) +
                                  zqmemory::Group::slotSize(sizes[2]),
                              3);
        // The last one is left unmade: the group gives its room up.
        for (int i = 0; i < 2; ++i) {
            made.push_back({static_cast<unsigned char*>(group.take(sizes[i])), sizes[i],
                            static_cast<unsigned char>(made.size())});
            markObject(made.back());
            group.made();
        }
        const size_t plainSize = 1 + random() % 300;
        made.push_back({new unsigned char[plainSize], plainSize, static_cast<unsigned char>(made.size()), true});
        markObject(made.back());
    }
    return made;
}

}  // namespace

TEST(ZQModelMemoryTest, ObjectsOfChunksAndOfTheHeapKeepTheirRoomUntilEachIsReleased) {
    for (bool bulk : {true, false}) {
        SCOPED_TRACE(bulk ? "bulk" : "alone");
        std::vector<MemoryObject> made = makeMemoryObjects(bulk, 7);
        for (const MemoryObject& each : made) {
            const size_t alignment = each.plainNew ? __STDCPP_DEFAULT_NEW_ALIGNMENT__ : alignof(void*);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(each.bytes) % alignment, 0u) << "aligned as promised";
        }
        std::shuffle(made.begin(), made.end(), std::mt19937(11));
        // Half released, then the rest checked, then a second load made in the room freed.
        const size_t half = made.size() / 2;
        for (size_t i = 0; i < half; ++i) {
            ASSERT_TRUE(markIntact(made[i]));
            release(made[i]);
        }
        std::vector<MemoryObject> again = makeMemoryObjects(bulk, 13);
        for (size_t i = half; i < made.size(); ++i) {
            ASSERT_TRUE(markIntact(made[i])) << "an object kept while others were released and made";
            release(made[i]);
        }
        for (const MemoryObject& each : again) {
            ASSERT_TRUE(markIntact(each));
            release(each);
        }
    }
}

TEST(ZQModelMemoryTest, ObjectsOfABulkScopeMayBeReleasedOnAnotherThread) {
    std::vector<MemoryObject> made = makeMemoryObjects(true, 5);
    std::thread other([&made] {
        for (const MemoryObject& each : made) release(each);
    });
    other.join();
    // The chunks given back are taken again by the next bulk load.
    std::vector<MemoryObject> again = makeMemoryObjects(true, 9);
    for (const MemoryObject& each : again) {
        EXPECT_TRUE(markIntact(each));
        release(each);
    }
}

namespace {

constexpr size_t kChunkBytes = size_t{1} << 20;

// How many pages of the chunk holding `object` are present in memory.
size_t presentPagesOfChunk(const void* object) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    void* chunk = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(object) & ~(kChunkBytes - 1));
    std::vector<unsigned char> present(kChunkBytes / page);
    if (::mincore(chunk, kChunkBytes, present.data()) != 0) return kChunkBytes / page;
    return static_cast<size_t>(std::count_if(present.begin(), present.end(), [](unsigned char p) { return p & 1; }));
}

}  // namespace

// A game of a few hundred or a few thousand models fills part of its first chunk: no more of
// the chunk may be made present than it uses and one stretch ahead (64 KB), not the whole
// chunk, nor a large page of two, nor a stretch that doubles with what is used.
// Run in a fresh process, where the load takes the first chunk the program makes.
TEST(ZQModelMemoryTest, ASmallLoadMakesPresentOnlyAboutThePagesItUses) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build serves objects from the sanitizer's allocator, not from chunks";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr size_t kObjectBytes = 48, kStretchBytes = 64 << 10;
    for (const size_t objects : {size_t{300}, size_t{7000}}) {
        SCOPED_TRACE(objects);
        EXPECT_EXIT(
            {
                std::vector<void*> made;
                made.reserve(objects);  // before the scope: its room is not the load's
                zqmemory::BulkScope scope;
                for (size_t i = 0; i < objects; ++i) made.push_back(zqmemory::allocate(kObjectBytes));
                const size_t bytes = presentPagesOfChunk(made.back()) * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
                std::fprintf(stderr, "present: %zu KB of the chunk\n", bytes >> 10);
                std::_Exit(bytes <= objects * kObjectBytes + kStretchBytes ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
