#pragma once

#include <msgpack.h>

#include <cstddef>
#include <string>

#include "common/ZQLimits.h"

// Reads the top-level objects of a packed data file one after another. Before unpacking,
// every object is measured: declared lengths and element counts must fit in the bytes
// that remain and nesting must stay within kMaxDepth, so damaged or hostile data can
// neither exhaust memory nor the stack.
class ZQPackedReader {
public:
    static constexpr int kMaxDepth = zq::limits::kMaxPackedDepth;

    enum class Result {
        kObject,  // `object` holds the next top-level object until the next call
        kEnd,     // no bytes left, a nil object, or a tail that does not hold a whole object
    };

    ZQPackedReader(const void* data, size_t size);
    ~ZQPackedReader();
    ZQPackedReader(const ZQPackedReader&) = delete;
    ZQPackedReader& operator=(const ZQPackedReader&) = delete;

    // Throws std::runtime_error for bytes that are not packed data at all (a reserved
    // type byte, nesting deeper than kMaxDepth).
    Result next(msgpack_object& object);
    size_t offset() const { return m_offset; }

private:
    const char* m_data;
    size_t m_size;
    size_t m_offset = 0;
    msgpack_unpacked m_unpacked;
};

namespace zqpack {
// The bytes of one object, packed.
std::string packToBytes(const msgpack_object& object);
}
