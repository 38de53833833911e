#include "model/ZQPackedReader.h"

#include <cstring>
#include <stdexcept>

namespace {

enum class Measure { kComplete, kIncomplete };

struct Cursor {
    const unsigned char* data;
    size_t size;
    size_t offset;

    bool has(size_t n) const { return n <= size - offset; }
    uint64_t readBigEndian(size_t n) {
        uint64_t value = 0;
        for (size_t i = 0; i < n; ++i) value = (value << 8) | data[offset + i];
        offset += n;
        return value;
    }
};

// Walks one object, advancing the cursor past it. Containers are walked with an explicit
// count of pending elements per level, so the walk itself uses no recursion.
Measure measure(Cursor& c) {
    uint64_t pending[ZQPackedReader::kMaxDepth + 1];
    int depth = 0;
    pending[0] = 1;
    while (true) {
        while (depth >= 0 && pending[depth] == 0) --depth;
        if (depth < 0) return Measure::kComplete;
        --pending[depth];
        if (!c.has(1)) return Measure::kIncomplete;
        unsigned char type = c.data[c.offset++];
        uint64_t payload = 0;   // bytes to skip
        uint64_t elements = 0;  // contained objects
        bool container = false;
        if (type <= 0x7f || type >= 0xe0 || type == 0xc0 || type == 0xc2 || type == 0xc3) {
        } else if (type >= 0x80 && type <= 0x8f) {
            container = true; elements = 2ull * (type & 0x0f);
        } else if (type >= 0x90 && type <= 0x9f) {
            container = true; elements = type & 0x0f;
        } else if (type >= 0xa0 && type <= 0xbf) {
            payload = type & 0x1f;
        } else {
            auto lengthField = [&](size_t n, uint64_t& out) {
                if (!c.has(n)) return false;
                out = c.readBigEndian(n);
                return true;
            };
            uint64_t length = 0;
            switch (type) {
                case 0xc4: case 0xd9: if (!lengthField(1, length)) return Measure::kIncomplete; payload = length; break;
                case 0xc5: case 0xda: if (!lengthField(2, length)) return Measure::kIncomplete; payload = length; break;
                case 0xc6: case 0xdb: if (!lengthField(4, length)) return Measure::kIncomplete; payload = length; break;
                case 0xc7: if (!lengthField(1, length)) return Measure::kIncomplete; payload = length + 1; break;
                case 0xc8: if (!lengthField(2, length)) return Measure::kIncomplete; payload = length + 1; break;
                case 0xc9: if (!lengthField(4, length)) return Measure::kIncomplete; payload = length + 1; break;
                case 0xca: payload = 4; break;
                case 0xcb: payload = 8; break;
                case 0xcc: case 0xd0: payload = 1; break;
                case 0xcd: case 0xd1: payload = 2; break;
                case 0xce: case 0xd2: payload = 4; break;
                case 0xcf: case 0xd3: payload = 8; break;
                case 0xd4: payload = 2; break;
                case 0xd5: payload = 3; break;
                case 0xd6: payload = 5; break;
                case 0xd7: payload = 9; break;
                case 0xd8: payload = 17; break;
                case 0xdc: if (!lengthField(2, length)) return Measure::kIncomplete; container = true; elements = length; break;
                case 0xdd: if (!lengthField(4, length)) return Measure::kIncomplete; container = true; elements = length; break;
                case 0xde: if (!lengthField(2, length)) return Measure::kIncomplete; container = true; elements = 2 * length; break;
                case 0xdf: if (!lengthField(4, length)) return Measure::kIncomplete; container = true; elements = 2 * length; break;
                default: throw std::runtime_error("msgpack: reserved type byte");
            }
        }
        if (!c.has(payload)) return Measure::kIncomplete;
        c.offset += payload;
        if (container && elements > 0) {
            // Every element takes at least one byte: a count beyond the remaining bytes
            // cannot be a whole object.
            if (!c.has(elements)) return Measure::kIncomplete;
            if (depth + 1 > ZQPackedReader::kMaxDepth) throw std::runtime_error("msgpack: nesting too deep");
            pending[++depth] = elements;
        }
    }
}

}  // namespace

ZQPackedReader::ZQPackedReader(const void* data, size_t size) : m_data(static_cast<const char*>(data)), m_size(size) {
    msgpack_unpacked_init(&m_unpacked);
}

ZQPackedReader::~ZQPackedReader() { msgpack_unpacked_destroy(&m_unpacked); }

ZQPackedReader::Result ZQPackedReader::next(msgpack_object& object) {
    if (m_offset >= m_size) return Result::kEnd;
    Cursor cursor{reinterpret_cast<const unsigned char*>(m_data), m_size, m_offset};
    if (measure(cursor) == Measure::kIncomplete) {
        m_offset = m_size;
        return Result::kEnd;
    }
    size_t length = cursor.offset - m_offset;
    size_t used = 0;
    msgpack_unpack_return result = msgpack_unpack_next(&m_unpacked, m_data + m_offset, length, &used);
    if (result != MSGPACK_UNPACK_SUCCESS || used != length) throw std::runtime_error("msgpack: unpack failed");
    m_offset += used;
    if (m_unpacked.data.type == MSGPACK_OBJECT_NIL) {
        m_offset = m_size;
        return Result::kEnd;
    }
    object = m_unpacked.data;
    return Result::kObject;
}

namespace zqpack {

std::string packToBytes(const msgpack_object& object) {
    msgpack_sbuffer buffer;
    msgpack_sbuffer_init(&buffer);
    msgpack_packer packer;
    msgpack_packer_init(&packer, &buffer, msgpack_sbuffer_write);
    msgpack_pack_object(&packer, object);
    std::string bytes(buffer.data ? buffer.data : "", buffer.size);
    msgpack_sbuffer_destroy(&buffer);
    return bytes;
}

}  // namespace zqpack
