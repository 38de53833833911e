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
    ZQBaseAttribute* find(size_t position) const;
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
