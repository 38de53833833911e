#pragma once

#include <cstddef>
#include <limits>
#include <new>

// The memory of models and attributes. Every object made here can be freed alone, by
// `delete` or by a shared pointer's allocator, wherever it goes: it knows the block it was
// carved from (a bulk chunk by its address, any other block by a word before the object),
// and a block is freed when the last of its objects is.
//
// Loading makes thousands of models at once, and touching fresh pages one at a time costs
// more than making the models in them. While a bulk scope is open on a thread, its
// objects are carved from large chunks whose pages are made present a stretch at a time,
// ahead of the carving.
// Elsewhere an object, or a group of objects made together, is one allocation.
namespace zqmemory {

void* allocate(size_t size);
void release(void* object);

// Several objects made together (the attributes one table declares): one allocation for
// all of them, each still released on its own.
class Group {
public:
    // `bytes` is the sum of slotSize() of the objects; `objects` their number.
    Group(size_t bytes, int objects);
    // Gives up the room of the objects that were not made.
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    static size_t slotSize(size_t objectSize);
    // The memory of the next object; the group must have room for it. Once the object is
    // constructed there, made() counts it.
    void* take(size_t objectSize);
    void made() { ++m_made; }

private:
    unsigned char* m_next = nullptr;
    void* m_block = nullptr;
    bool m_inChunk = false;
    int m_objects;
    int m_made = 0;
    int m_taken = 0;  // objects taken (sanitizer build)
};

// Objects made on this thread while one is open come from bulk chunks: those of this
// memory, and whatever else is made with plain `new` (the strings, lists and maps of the
// models' values).
class BulkScope {
public:
    BulkScope();
    ~BulkScope();
    BulkScope(const BulkScope&) = delete;
    BulkScope& operator=(const BulkScope&) = delete;
};

// Objects made on this thread while one is open do not come from bulk chunks, even inside
// a bulk scope: scratch memory that goes before the models do would hold its chunk's room
// for as long as they live.
class OutsideBulkScope {
public:
    OutsideBulkScope();
    ~OutsideBulkScope();
    OutsideBulkScope(const OutsideBulkScope&) = delete;
    OutsideBulkScope& operator=(const OutsideBulkScope&) = delete;

private:
    int m_scopes;
};

// How many times plain `new` has been called on this thread: tests of paths that must not
// allocate read it before and after.
unsigned long newCallsOnThisThread();

// Hands out the memory of zqmemory to standard containers and shared pointers
// (std::allocate_shared makes a model and its shared count in one object).
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(size_t n) {
        if (n > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_alloc();
        static_assert(alignof(T) <= alignof(void*), "objects of this memory are aligned as pointers");
        return static_cast<T*>(zqmemory::allocate(n * sizeof(T)));
    }
    void deallocate(T* memory, size_t) { zqmemory::release(memory); }
    template <class U>
    bool operator==(const Allocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const Allocator<U>&) const { return false; }
};

}  // namespace zqmemory
