#include "model/ZQModelMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace zqmemory {

namespace {

constexpr size_t kWord = alignof(void*);
constexpr size_t kChunkSize = size_t{1} << 20;
// Larger objects are not worth a chunk's room.
constexpr size_t kLargestBulkSlot = kChunkSize / 8;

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

// Bulk chunks whose objects are all gone wait here for the next load, their pages still
// present: a game loaded again (the loader starts over after clearing the models) does not
// pay for its pages twice. At most as many wait as were ever in use at once, which is what
// the loads have shown they need. Made on first use and never destroyed, as objects may be
// released while the program ends.
class ChunkCache {
public:
    static ChunkCache& get() {
        static ChunkCache* cache = new ChunkCache();
        return *cache;
    }
    // A chunk whose pages are present.
    unsigned char* take() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (++m_inUse > m_peak) m_peak = m_inUse;
            if (!m_free.empty()) {
                unsigned char* chunk = m_free.back();
                m_free.pop_back();
                return chunk;
            }
        }
        auto* chunk = static_cast<unsigned char*>(mallocOrThrow(kChunkSize));
        populate(chunk, chunk + kChunkSize);
        return chunk;
    }
    void give(unsigned char* chunk) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_inUse;
            if (m_free.size() + m_inUse < m_peak) {
                m_free.push_back(chunk);
                return;
            }
        }
        std::free(chunk);
    }

private:
    std::mutex m_mutex;
    std::vector<unsigned char*> m_free;
    size_t m_inUse = 0;
    size_t m_peak = 0;
};

void dropOne(Block* block) {
    if (block->live.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    const bool chunk = block->chunk;
    block->~Block();
    if (chunk) ChunkCache::get().give(reinterpret_cast<unsigned char*>(block));
    else std::free(block);
}

// The chunk this thread carves from while a bulk scope is open.
struct BulkChunk {
    Block* block = nullptr;
    unsigned char* next = nullptr;
    unsigned char* end = nullptr;
    int scopes = 0;

    ~BulkChunk() { retire(); }
    void retire() {
        if (block) dropOne(block);
        block = nullptr;
        next = end = nullptr;
    }
    // Room for `bytes` more, in this chunk or a fresh one.
    void reserve(size_t bytes) {
        if (block && static_cast<size_t>(end - next) >= bytes) return;
        retire();
        unsigned char* memory = ChunkCache::get().take();
        block = new (memory) Block{{1}, true};
        next = memory + kBlockHeader;
        end = memory + kChunkSize;
    }
    void* carve(size_t slot) {
        block->live.fetch_add(1, std::memory_order_relaxed);
        unsigned char* memory = next;
        next += slot;
        *reinterpret_cast<Block**>(memory) = block;
        return memory + kWord;
    }
};

thread_local BulkChunk t_bulk;

}  // namespace

void* allocate(size_t size) {
    const size_t slot = kWord + roundUp(size);
    if (t_bulk.scopes > 0 && slot <= kLargestBulkSlot) {
        t_bulk.reserve(slot);
        return t_bulk.carve(slot);
    }
    auto* memory = static_cast<unsigned char*>(mallocOrThrow(slot));
    *reinterpret_cast<Block**>(memory) = nullptr;
    return memory + kWord;
}

void release(void* object) {
    if (!object) return;
    Block* block = headerOf(object);
    if (block) dropOne(block);
    else std::free(static_cast<unsigned char*>(object) - kWord);
}

size_t Group::slotSize(size_t objectSize) { return kWord + roundUp(objectSize); }

Group::Group(size_t bytes, int objects) : m_objects(objects) {
    if (objects <= 0) return;
    if (t_bulk.scopes > 0 && bytes <= kLargestBulkSlot) {
        t_bulk.reserve(bytes);
        m_block = t_bulk.block;
        m_next = t_bulk.next;
        t_bulk.next += bytes;
        t_bulk.block->live.fetch_add(static_cast<size_t>(objects), std::memory_order_relaxed);
        return;
    }
    auto* memory = static_cast<unsigned char*>(mallocOrThrow(kBlockHeader + bytes));
    m_block = new (memory) Block{{static_cast<size_t>(objects)}, false};
    m_next = memory + kBlockHeader;
}

Group::~Group() {
    for (int i = m_made; i < m_objects; ++i) dropOne(static_cast<Block*>(m_block));
}

void* Group::take(size_t objectSize) {
    unsigned char* memory = m_next;
    m_next += slotSize(objectSize);
    *reinterpret_cast<Block**>(memory) = static_cast<Block*>(m_block);
    return memory + kWord;
}

BulkScope::BulkScope() { ++t_bulk.scopes; }

BulkScope::~BulkScope() { --t_bulk.scopes; }

}  // namespace zqmemory
