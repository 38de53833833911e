#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class ZQBaseAttribute;

// The attributes a model holds of its own while its list has a layout, each with its
// position in the list; every other position holds the layout's stand-in (ZQModel). Most
// models of a game hold a few of their own among twenty or so attributes, so the entries
// are one small block: a count, the attributes and their positions, in the order they came.
//
// Any thread may look up while one adds: an entry is written before the count that shows
// it, and a block that has no room left is replaced whole, the old one kept for readers that
// may still hold it until the entries go (unless the caller knows that no other thread can
// reach the model). Adders other than that one thread take writerLock() first. Removing an
// entry is for that one thread alone.
class ZQOwnAttributes {
public:
    // Positions go up to this; a longer list is held whole by its model instead.
    static constexpr size_t kMostPositions = 255;

    ZQOwnAttributes() = default;
    ~ZQOwnAttributes();
    ZQOwnAttributes(const ZQOwnAttributes&) = delete;
    ZQOwnAttributes& operator=(const ZQOwnAttributes&) = delete;

    // The attribute at that position, or null when the model holds none of its own there.
    inline ZQBaseAttribute* find(size_t position) const;
    // The position of the attribute, or -1.
    int positionOf(const ZQBaseAttribute* attribute) const;
    size_t size() const;
    // The attributes in the order they came, with their positions.
    void entries(std::vector<ZQBaseAttribute*>& attributes, std::vector<size_t>* positions = nullptr) const;

    // Adds the attribute at a position that has none. `alone`: no other thread can reach
    // the model, so an outgrown block is freed at once.
    void add(size_t position, ZQBaseAttribute* attribute, bool alone);
    // Room for `more` entries beyond those held, made at once (alone only).
    void reserve(size_t more);
    // Takes the entry at that position out and returns its attribute, or null (alone only).
    ZQBaseAttribute* remove(size_t position);
    // Every attribute held, in the order they came, leaving none (alone only).
    std::vector<ZQBaseAttribute*> take();

    // The lock adders take when other threads may reach the model.
    std::mutex& writerLock() const;

private:
    struct Block;
    static Block* makeBlock(size_t capacity);
    void replace(Block* grown, bool alone);
    void freeBlocks();

    std::atomic<Block*> m_block{nullptr};
};

// Header, then the attributes, then their positions: one allocation of 8 + 9 bytes an entry.
struct alignas(8) ZQOwnAttributes::Block {
    // Which of the first 32 positions have an entry: most lookups are of positions that
    // have none (the stand-ins), answered without a walk. Set after the entry is shown.
    std::atomic<uint32_t> marks;
    std::atomic<uint16_t> count;
    uint16_t capacity : 15;
    // Whether blocks this one replaced are kept for readers (retiredBlocks()).
    bool keepsRetired : 1;

    static constexpr size_t kMarked = 32;
    static uint32_t mark(size_t position) { return position < kMarked ? uint32_t{1} << position : 0; }
    ZQBaseAttribute** items() { return reinterpret_cast<ZQBaseAttribute**>(this + 1); }
    uint8_t* positions() { return reinterpret_cast<uint8_t*>(items() + capacity); }
    // The index of the entry at that position among the first `count`, or -1.
    int indexOf(size_t position, uint16_t count) {
        const uint8_t* held = positions();
        for (uint16_t i = 0; i < count; ++i)
            if (held[i] == position) return i;
        return -1;
    }
    // Whether the position may have an entry (false: it surely has none).
    bool mayHold(size_t position) const {
        return position >= kMarked || (marks.load(std::memory_order_acquire) & mark(position)) != 0;
    }
};

inline ZQBaseAttribute* ZQOwnAttributes::find(size_t position) const {
    Block* block = m_block.load(std::memory_order_acquire);
    if (!block || position > kMostPositions || !block->mayHold(position)) return nullptr;
    const int index = block->indexOf(position, block->count.load(std::memory_order_acquire));
    return index < 0 ? nullptr : block->items()[index];
}
