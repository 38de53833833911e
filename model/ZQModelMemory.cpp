#include "model/ZQModelMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

// The sanitizer build serves every object from the sanitizer's allocator: its red zones then
// surround each one, and its leak checker follows the pointers they hold. Bulk chunks would
// hide both: objects packed together have no red zones between them, and the leak checker
// does not look into memory the program maps for itself.
#if defined(__SANITIZE_ADDRESS__)
#define ZQ_MEMORY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQ_MEMORY_SANITIZED 1
#endif
#endif

namespace zqmemory {

namespace {

#ifdef ZQ_MEMORY_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr size_t kWord = alignof(void*);
constexpr size_t kChunkSize = size_t{1} << 20;
// Larger objects are not worth a chunk's room.
constexpr size_t kLargestBulkSlot = kChunkSize / 8;
// The address room that bulk chunks are laid out in, reserved once (no memory until a
// chunk is used): a chunk is found from the address of any of its objects, so they need no
// word of their own. Thousands of chunks, far more than any game's models take.
constexpr size_t kChunkRoom = size_t{8} << 30;
constexpr size_t kLargePage = size_t{2} << 20;
// The first chunks of the room stay on small pages: a game of a few hundred models fills a
// fraction of one chunk, and a large page would make two whole chunks present for it.
// Loads that go past them are large, and get large pages.
constexpr size_t kSmallPagedChunks = 4;
// A fresh chunk's pages are made present a stretch ahead of the carving: one request per
// stretch rather than a fault per page. In the small-paged chunks the stretch stays short,
// so that a small game holds at most one stretch it does not use in each; in the chunks
// after them, whose large page arrives whole at its first touch anyway, the stretch is the
// rest of the chunk.
constexpr size_t kStretch = size_t{64} << 10;
// What plain `new` promises its callers.
constexpr size_t kNewAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// The start of every block: how many of its objects are alive (for a bulk chunk, plus one
// while it is the chunk its thread carves from), and whether it is a bulk chunk.
struct Block {
    std::atomic<size_t> live;
    bool chunk;
};
constexpr size_t kBlockHeader = (sizeof(Block) + kWord - 1) & ~(kWord - 1);

size_t roundUp(size_t size) { return (size + kWord - 1) & ~(kWord - 1); }

Block*& headerOf(void* object) { return *reinterpret_cast<Block**>(static_cast<unsigned char*>(object) - kWord); }

void* mallocOrThrow(size_t size) {
    void* memory = std::malloc(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

// Makes the pages of a range present at once; where the system cannot, they come as they
// are touched.
void populate(unsigned char* begin, unsigned char* end) {
    static const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(end) & ~(page - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
}

// The room's bounds, for `operator delete`, which may run before the room is made (then
// nothing is in it).
std::atomic<uintptr_t> g_roomBegin{0};
std::atomic<uintptr_t> g_roomEnd{0};

// The reserved room, aligned to the chunk size; empty where the system would not reserve
// it (then nothing is carved from chunks).
struct ChunkRoom {
    uintptr_t begin = 0;
    uintptr_t end = 0;

    ChunkRoom() {
        void* reserved = ::mmap(nullptr, kChunkRoom + kLargePage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved == MAP_FAILED) return;
        begin = (reinterpret_cast<uintptr_t>(reserved) + kLargePage - 1) & ~(kLargePage - 1);
        end = begin + kChunkRoom;
        g_roomEnd.store(end, std::memory_order_release);
        g_roomBegin.store(begin, std::memory_order_release);
    }
};

const ChunkRoom& chunkRoom() {
    static const ChunkRoom* room = new ChunkRoom();
    return *room;
}

// Whether a chunk of the room is one of the first, which stay on small pages.
bool smallPaged(const unsigned char* chunk) {
    return reinterpret_cast<uintptr_t>(chunk) - g_roomBegin.load(std::memory_order_relaxed) <
           kSmallPagedChunks * kChunkSize;
}

// Bulk chunks whose objects are all gone wait here for the next load, their pages still
// present: a game loaded again (the loader starts over after clearing the models) does not
// pay for its pages twice. At most as many wait as were ever in use at once, which is what
// the loads have shown they need; the pages of any more go back to the system, their room
// to the next chunk made. Made on first use and never destroyed, as objects may be
// released while the program ends.
class ChunkCache {
public:
    static ChunkCache& get() {
        static ChunkCache* cache = new ChunkCache();
        return *cache;
    }
    // A chunk whose pages are present, or null when the room is used up.
    unsigned char* take() {
        unsigned char* chunk = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_free.empty()) {
                chunk = m_free.back();
                m_free.pop_back();
                ++m_inUse;
                m_peak = std::max(m_peak, m_inUse);
                return chunk;
            }
            if (!m_returned.empty()) {
                chunk = m_returned.back();
                m_returned.pop_back();
            } else {
                const ChunkRoom& room = chunkRoom();
                if (room.end - room.begin < (m_made + 1) * kChunkSize) return nullptr;
                chunk = reinterpret_cast<unsigned char*>(room.begin + m_made * kChunkSize);
                // The room is opened a large page at a time, so that one can back it.
                if (m_made * kChunkSize % kLargePage == 0 && !openLargePage(chunk, room)) return nullptr;
                ++m_made;
            }
            ++m_inUse;
            m_peak = std::max(m_peak, m_inUse);
        }
        return chunk;
    }
    void give(unsigned char* chunk) {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_inUse;
        if (m_free.size() + m_inUse < m_peak) {
            m_free.push_back(chunk);
            return;
        }
        ::madvise(chunk, kChunkSize, MADV_DONTNEED);
        m_returned.push_back(chunk);
    }

private:
    // Makes the large page starting at `chunk` usable. Large pages where the system has them
    // (a page fault and a page-table entry for every two chunks rather than for every 4 KB
    // of models), once the load has gone past the small-paged chunks.
    bool openLargePage(unsigned char* chunk, const ChunkRoom& room) {
        const size_t bytes = std::min<size_t>(kLargePage, room.end - reinterpret_cast<uintptr_t>(chunk));
        if (::mprotect(chunk, bytes, PROT_READ | PROT_WRITE) != 0) return false;
        ::madvise(chunk, bytes, smallPaged(chunk) ? MADV_NOHUGEPAGE : MADV_HUGEPAGE);
        return true;
    }

    std::mutex m_mutex;
    std::vector<unsigned char*> m_free;
    std::vector<unsigned char*> m_returned;  // room whose pages went back
    size_t m_made = 0;
    size_t m_inUse = 0;
    size_t m_peak = 0;
};

// How many bulk scopes are open on this thread: a plain value, so that the test made on
// every `new` of the program costs no call.
thread_local int t_bulkScopes = 0;
thread_local unsigned long t_newCalls = 0;

bool bulkOpen() { return !kSanitized && t_bulkScopes > 0; }

}  // namespace

OutsideBulkScope::OutsideBulkScope() : m_scopes(t_bulkScopes) { t_bulkScopes = 0; }

OutsideBulkScope::~OutsideBulkScope() { t_bulkScopes = m_scopes; }

namespace {

void dropOne(Block* block) {
    if (block->live.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    const bool chunk = block->chunk;
    block->~Block();
    if (chunk) {
        // What handing the chunk back allocates must not come from a chunk.
        OutsideBulkScope outside;
        ChunkCache::get().give(reinterpret_cast<unsigned char*>(block));
    } else {
        std::free(block);
    }
}

// The chunk this thread carves from while a bulk scope is open. Its objects carry no word
// of their own: the chunk is found from their address.
struct BulkChunk {
    Block* block = nullptr;
    unsigned char* next = nullptr;
    unsigned char* end = nullptr;
    unsigned char* present = nullptr;  // the pages before it were asked for
    ~BulkChunk() { retire(); }
    void retire() {
        if (block) dropOne(block);
        block = nullptr;
        next = end = present = nullptr;
    }
    // Room for `bytes` more, in this chunk or a fresh one; false when there is no chunk to
    // be had.
    bool reserve(size_t bytes) {
        if (block && static_cast<size_t>(end - next) >= bytes) return true;
        // Nor what taking a new one allocates: the chunk cache must not call itself.
        OutsideBulkScope outside;
        retire();
        unsigned char* memory = ChunkCache::get().take();
        if (!memory) return false;
        block = new (memory) Block{{1}, true};
        next = memory + kBlockHeader;
        end = memory + kChunkSize;
        present = memory;
        return true;
    }
    // `bytes` of the chunk (reserved before) for `objects` objects.
    unsigned char* carve(size_t bytes, size_t objects) {
        block->live.fetch_add(objects, std::memory_order_relaxed);
        unsigned char* memory = next;
        next += bytes;
        if (next > present) makePresent();
        return memory;
    }
    void makePresent() {
        auto* begin = reinterpret_cast<unsigned char*>(block);
        unsigned char* until = begin + kChunkSize;
        if (smallPaged(begin)) {
            const size_t used = static_cast<size_t>(next - begin);
            until = begin + std::min(kChunkSize, (used + kStretch - 1) & ~(kStretch - 1));
        }
        populate(present, until);
        present = until;
    }
};

thread_local BulkChunk t_bulk;

bool inChunkRoom(const void* object) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(object);
    return address >= g_roomBegin.load(std::memory_order_relaxed) && address < g_roomEnd.load(std::memory_order_relaxed);
}

Block* chunkOf(const void* object) {
    return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(object) & ~(kChunkSize - 1));
}

}  // namespace

void* allocate(size_t size) {
    const size_t bytes = roundUp(size);
    if (bulkOpen() && bytes <= kLargestBulkSlot && t_bulk.reserve(bytes)) return t_bulk.carve(bytes, 1);
    auto* memory = static_cast<unsigned char*>(mallocOrThrow(kWord + bytes));
    *reinterpret_cast<Block**>(memory) = nullptr;
    return memory + kWord;
}

void release(void* object) {
    if (!object) return;
    if (inChunkRoom(object)) {
        dropOne(chunkOf(object));
        return;
    }
    Block* block = headerOf(object);
    if (block) dropOne(block);
    else std::free(static_cast<unsigned char*>(object) - kWord);
}

size_t Group::slotSize(size_t objectSize) { return kWord + roundUp(objectSize); }

Group::Group(size_t bytes, int objects) : m_objects(objects) {
    // Sanitized, each object is an allocation of its own (take()).
    if (objects <= 0 || kSanitized) return;
    // In a chunk the objects need no word each.
    const size_t packed = bytes - static_cast<size_t>(objects) * kWord;
    if (bulkOpen() && packed <= kLargestBulkSlot && t_bulk.reserve(packed)) {
        m_block = t_bulk.block;
        m_next = t_bulk.carve(packed, static_cast<size_t>(objects));
        m_inChunk = true;
        return;
    }
    auto* memory = static_cast<unsigned char*>(mallocOrThrow(kBlockHeader + bytes));
    m_block = new (memory) Block{{static_cast<size_t>(objects)}, false};
    m_next = memory + kBlockHeader;
}

Group::~Group() {
    if (kSanitized) {
        // The room of an object taken and never made.
        if (m_made < m_taken) release(m_next);
        return;
    }
    for (int i = m_made; i < m_objects; ++i) dropOne(static_cast<Block*>(m_block));
}

void* Group::take(size_t objectSize) {
    if (kSanitized) {
        if (m_made < m_taken) release(m_next);
        m_next = static_cast<unsigned char*>(allocate(objectSize));
        m_taken = m_made + 1;
        return m_next;
    }
    unsigned char* memory = m_next;
    if (m_inChunk) {
        m_next += roundUp(objectSize);
        return memory;
    }
    m_next += slotSize(objectSize);
    *reinterpret_cast<Block**>(memory) = static_cast<Block*>(m_block);
    return memory + kWord;
}

unsigned long newCallsOnThisThread() { return t_newCalls; }

BulkScope::BulkScope() { ++t_bulkScopes; }

BulkScope::~BulkScope() { --t_bulkScopes; }

namespace {

// The room of a plain `new` made in a bulk scope, aligned as `new` promises; null when it
// is better made elsewhere.
void* bulkNew(size_t size) {
    if (!bulkOpen() || size > kLargestBulkSlot) return nullptr;
    const size_t bytes = (std::max<size_t>(size, 1) + kNewAlignment - 1) & ~(kNewAlignment - 1);
    if (!t_bulk.reserve(bytes + kNewAlignment)) return nullptr;
    t_bulk.next = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(t_bulk.next) + kNewAlignment - 1) &
                                                   ~uintptr_t{kNewAlignment - 1});
    return t_bulk.carve(bytes, 1);
}

}  // namespace

}  // namespace zqmemory

// Everything a load makes for its models through the standard library (the strings, lists,
// maps and shared counts of their values) is made with plain `new`. While a bulk scope is
// open, those allocations come from the bulk chunks as well: their pages arrive a large
// page at a time instead of 4 KB at a time, which is most of what a first load costs on top
// of decoding. Any thread may delete them; everything else goes to malloc as before.
void* operator new(size_t size) {
    ++zqmemory::t_newCalls;
    if (void* memory = zqmemory::bulkNew(size)) return memory;
    for (;;) {
        if (void* memory = std::malloc(size ? size : 1)) return memory;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void operator delete(void* memory) noexcept {
    if (!memory) return;
    if (zqmemory::inChunkRoom(memory)) zqmemory::dropOne(zqmemory::chunkOf(memory));
    else std::free(memory);
}

// Every other plain form goes the same way, so that no form made by one allocator is freed
// by another's (a sanitizer's runtime supplies any form left out).
void* operator new[](size_t size) { return operator new(size); }

void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }

void operator delete(void* memory, size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete[](void* memory, size_t) noexcept { operator delete(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }
