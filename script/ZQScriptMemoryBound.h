#pragma once

#include <cstddef>
#include <memory>

#include <js/TypeDecls.h>

template <class T>
class ZQJsRoot;

// How much storage a game's scripts hold beside the engine's heap (the elements of their
// arrays, the contents of typed arrays and buffers), as the engine counts it. The engine
// counts storage only of objects that have left its nursery, so growth of the process's
// own allocations by more than the bound also leads to a collection (which moves
// everything out of the nursery) before the count is believed. Main thread only.
class ZQScriptMemoryBound {
public:
    // Null when the engine's memory information cannot be made.
    static std::unique_ptr<ZQScriptMemoryBound> create(JSContext* cx);
    ~ZQScriptMemoryBound();

    // The bytes the scripts hold. Garbage is collected first when asked, or when they seem
    // to hold more than `limit`, so that only what they can still reach counts; `collected`
    // tells whether it was (only then does the count include what is still in the nursery).
    size_t heldBytes(size_t limit, bool collectFirst, bool* collected);

private:
    ZQScriptMemoryBound(JSContext* cx, ZQJsRoot<JSObject*>* memoryInfo);
    size_t countedBytes();
    void collect();

    JSContext* m_context;
    ZQJsRoot<JSObject*>* m_memoryInfo;
    // The process's allocated bytes after the last collection.
    size_t m_processBytesAfterCollection;
};
