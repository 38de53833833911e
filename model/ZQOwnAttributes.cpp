#include "model/ZQOwnAttributes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

#include "model/ZQModelMemory.h"

namespace {

// Blocks replaced while other threads could read them, by the owner that replaced them: a
// rare case (an attribute made the model's own after it was shared, beyond the room its
// block had), so they wait here rather than in a word of every block.
struct RetiredBlocks {
    std::mutex mutex;
    std::unordered_multimap<const ZQOwnAttributes*, void*> blocks;
};

RetiredBlocks& retiredBlocks() {
    static auto* retired = new RetiredBlocks();
    return *retired;
}

// Room for entries added one at a time grows by half again, so that handing out every
// attribute of a model one by one makes few blocks.
size_t grownCapacity(size_t count) { return count + std::max<size_t>(2, count / 2); }

}  // namespace

ZQOwnAttributes::Block* ZQOwnAttributes::makeBlock(size_t capacity) {
    capacity = std::min(capacity, kMostPositions + 1);
    const size_t bytes = sizeof(Block) + capacity * (sizeof(ZQBaseAttribute*) + 1);
    void* memory = zqmemory::allocate(bytes);
    Block* block = new (memory) Block{{0}, {0}, static_cast<uint16_t>(capacity), false};
    static_assert(sizeof(Block) == 8, "the header of a block is one word");
    return block;
}

ZQOwnAttributes::~ZQOwnAttributes() { freeBlocks(); }

void ZQOwnAttributes::freeBlocks() {
    Block* block = m_block.exchange(nullptr, std::memory_order_acq_rel);
    if (!block) return;
    if (block->keepsRetired) {
        RetiredBlocks& retired = retiredBlocks();
        std::lock_guard<std::mutex> lock(retired.mutex);
        auto range = retired.blocks.equal_range(this);
        for (auto it = range.first; it != range.second; ++it) zqmemory::release(it->second);
        retired.blocks.erase(range.first, range.second);
    }
    zqmemory::release(block);
}

int ZQOwnAttributes::positionOf(const ZQBaseAttribute* attribute) const {
    Block* block = m_block.load(std::memory_order_acquire);
    if (!block) return -1;
    const uint16_t count = block->count.load(std::memory_order_acquire);
    for (uint16_t i = 0; i < count; ++i)
        if (block->items()[i] == attribute) return block->positions()[i];
    return -1;
}

size_t ZQOwnAttributes::size() const {
    Block* block = m_block.load(std::memory_order_acquire);
    return block ? block->count.load(std::memory_order_acquire) : 0;
}

void ZQOwnAttributes::entries(std::vector<ZQBaseAttribute*>& attributes, std::vector<size_t>* positions) const {
    Block* block = m_block.load(std::memory_order_acquire);
    if (!block) return;
    const uint16_t count = block->count.load(std::memory_order_acquire);
    for (uint16_t i = 0; i < count; ++i) {
        attributes.push_back(block->items()[i]);
        if (positions) positions->push_back(block->positions()[i]);
    }
}

void ZQOwnAttributes::replace(Block* grown, bool alone) {
    Block* old = m_block.load(std::memory_order_relaxed);
    if (old) {
        const uint16_t count = old->count.load(std::memory_order_relaxed);
        std::memcpy(grown->items(), old->items(), count * sizeof(ZQBaseAttribute*));
        std::memcpy(grown->positions(), old->positions(), count);
        grown->count.store(count, std::memory_order_relaxed);
        grown->marks.store(old->marks.load(std::memory_order_relaxed), std::memory_order_relaxed);
        grown->keepsRetired = old->keepsRetired;
    }
    if (old && !alone) {
        // A reader on another thread may still walk the old block.
        grown->keepsRetired = true;
        RetiredBlocks& retired = retiredBlocks();
        std::lock_guard<std::mutex> lock(retired.mutex);
        retired.blocks.emplace(this, old);
        m_block.store(grown, std::memory_order_release);
        return;
    }
    m_block.store(grown, std::memory_order_release);
    if (old) zqmemory::release(old);
}

void ZQOwnAttributes::add(size_t position, ZQBaseAttribute* attribute, bool alone) {
    Block* block = m_block.load(std::memory_order_relaxed);
    const uint16_t count = block ? block->count.load(std::memory_order_relaxed) : 0;
    if (!block || count == block->capacity) {
        replace(makeBlock(grownCapacity(count)), alone);
        block = m_block.load(std::memory_order_relaxed);
    }
    block->items()[count] = attribute;
    block->positions()[count] = static_cast<uint8_t>(position);
    block->count.store(static_cast<uint16_t>(count + 1), std::memory_order_release);
    // Adders are one at a time (one thread alone, or under the writer lock): no
    // read-modify-write is needed for readers to see the mark after the entry.
    block->marks.store(block->marks.load(std::memory_order_relaxed) | Block::mark(position), std::memory_order_release);
}

void ZQOwnAttributes::reserve(size_t more) {
    Block* block = m_block.load(std::memory_order_relaxed);
    const size_t count = block ? block->count.load(std::memory_order_relaxed) : 0;
    const size_t capacity = block ? block->capacity : 0;
    if (count + more <= capacity) return;
    replace(makeBlock(count + more), true);
}

ZQBaseAttribute* ZQOwnAttributes::remove(size_t position) {
    Block* block = m_block.load(std::memory_order_relaxed);
    if (!block || position > kMostPositions) return nullptr;
    const uint16_t count = block->count.load(std::memory_order_relaxed);
    const int index = block->indexOf(position, count);
    if (index < 0) return nullptr;
    ZQBaseAttribute* removed = block->items()[index];
    // The last entry takes its place: entries have no order of their own.
    block->items()[index] = block->items()[count - 1];
    block->positions()[index] = block->positions()[count - 1];
    block->count.store(static_cast<uint16_t>(count - 1), std::memory_order_release);
    block->marks.store(block->marks.load(std::memory_order_relaxed) & ~Block::mark(position), std::memory_order_release);
    return removed;
}

std::vector<ZQBaseAttribute*> ZQOwnAttributes::take() {
    std::vector<ZQBaseAttribute*> all;
    entries(all);
    freeBlocks();
    return all;
}

std::mutex& ZQOwnAttributes::writerLock() const {
    static std::mutex locks[16];
    return locks[(reinterpret_cast<uintptr_t>(this) >> 4) % 16];
}
