/*
 * Measures the storage behind the scripts' objects by reading the engine's own byte count, and
 * collects garbage first when that count may be stale or too low. The process's total allocation
 * is only a hint for this: it is compared with the total noted after the last collection and is
 * not itself returned.
 */
#include "script/ZQScriptMemoryBound.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZQ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQ_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(ZQ_ADDRESS_SANITIZER)
// The address sanitizer serves every allocation itself, and counts them here.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <js/GCAPI.h>

#include "scene3d/ZQJsRoot.h"
#include "script/ZQJsEngine.h"

namespace {

// Every byte the process has allocated and not freed.
size_t processAllocatedBytes() {
#if defined(ZQ_ADDRESS_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    // Large blocks are mapped outside the arenas and counted apart, so uordblks alone would miss a
    // big array.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace

std::unique_ptr<ZQScriptMemoryBound> ZQScriptMemoryBound::create(JSContext* cx) {
    // The engine's memory-information object reads its counts out.
    JS::RootedObject info(cx, js::gc::NewMemoryInfoObject(cx));
    if (!info) return nullptr;
    auto* root = new (std::nothrow) ZQJsRoot<JSObject*>(cx, info);
    if (!root) return nullptr;
    return std::unique_ptr<ZQScriptMemoryBound>(new (std::nothrow) ZQScriptMemoryBound(cx, root));
}

ZQScriptMemoryBound::ZQScriptMemoryBound(JSContext* cx, ZQJsRoot<JSObject*>* memoryInfo)
    : m_context(cx), m_memoryInfo(memoryInfo), m_processBytesAfterCollection(processAllocatedBytes()) {}

ZQScriptMemoryBound::~ZQScriptMemoryBound() { delete m_memoryInfo; }

size_t ZQScriptMemoryBound::heldBytes(size_t limit, bool collectFirst, bool* collected) {
    const size_t process = processAllocatedBytes();
    // The first test keeps the unsigned subtraction from wrapping when the process has shrunk.
    // With a limit of 64 MiB and 100 MiB after the last collection, 150 MiB now is no reason to
    // collect, 170 MiB is.
    const bool processGrew = process > m_processBytesAfterCollection && process - m_processBytesAfterCollection > limit;
    *collected = false;
    // A count within the limit is answered as it is; a larger one may include garbage, so it is
    // taken again after a collection.
    if (!collectFirst && !processGrew) {
        const size_t counted = countedBytes();
        if (counted <= limit) return counted;
    }
    collect();
    *collected = true;
    return countedBytes();
}

size_t ZQScriptMemoryBound::countedBytes() {
    JS::RootedObject info(m_context, m_memoryInfo->get());
    JS::RootedValue bytes(m_context);
    // A count that cannot be read becomes zero, which no limit treats as too much.
    if (!info || !JS_GetProperty(m_context, info, "mallocBytes", &bytes)) {
        JS_ClearPendingException(m_context);
        return 0;
    }
    return bytes.isNumber() && bytes.toNumber() > 0 ? static_cast<size_t>(bytes.toNumber()) : 0;
}

void ZQScriptMemoryBound::collect() {
    JS_GC(m_context);
    // Without a new baseline after each collection, the same growth would force another one at
    // every check.
    m_processBytesAfterCollection = processAllocatedBytes();
}
