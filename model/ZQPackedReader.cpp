#include "model/ZQPackedReader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "model/ZQKnownPackedMaps.h"
#include "model/ZQModelMemory.h"

namespace {

constexpr size_t kFirstChunk = 64 * 1024;

// One object unpacked from the bytes between `p` and `end`. Every reader answers false
// when the bytes end before the object does; nothing is made for a length or count that
// the remaining bytes cannot hold.
class Unpacker {
public:
    Unpacker(const unsigned char* p, const unsigned char* end, ZQPackedReader::Zone& zone,
             const ZQKnownPackedMaps* known)
        : m_p(p),
          m_end(end),
          m_zone(zone),
          m_known(known),
          m_elementsLeft((ZQPackedReader::kBudgetFloor + ZQPackedReader::kBudgetPerByte * static_cast<size_t>(end - p)) /
                         sizeof(msgpack_object)) {}

    const unsigned char* position() const { return m_p; }
    // Where the values of the top-level map lie, when the object read is a map.
    const std::string_view* topLevelValueBytes() const { return m_topLevelValueBytes; }

    bool value(msgpack_object& o, int depth) {
        if (m_p == m_end) return false;
        const unsigned char type = *m_p++;
        if (type <= 0x7f) return positive(o, type);
        if (type >= 0xe0) return negative(o, static_cast<int8_t>(type));
        if (type <= 0x8f) return map(o, type & 0x0f, depth);
        if (type <= 0x9f) return array(o, type & 0x0f, depth);
        if (type <= 0xbf) return bytes(o, MSGPACK_OBJECT_STR, type & 0x1f);
        uint64_t n = 0;
        switch (type) {
            case 0xc0: o.type = MSGPACK_OBJECT_NIL; return true;
            case 0xc2:
            case 0xc3: o.type = MSGPACK_OBJECT_BOOLEAN; o.via.boolean = type == 0xc3; return true;
            case 0xc4: return field(1, n) && bytes(o, MSGPACK_OBJECT_BIN, n);
            case 0xc5: return field(2, n) && bytes(o, MSGPACK_OBJECT_BIN, n);
            case 0xc6: return field(4, n) && bytes(o, MSGPACK_OBJECT_BIN, n);
            case 0xc7: return field(1, n) && ext(o, n);
            case 0xc8: return field(2, n) && ext(o, n);
            case 0xc9: return field(4, n) && ext(o, n);
            case 0xca: {
                if (!field(4, n)) return false;
                const uint32_t bits = static_cast<uint32_t>(n);
                float value;
                std::memcpy(&value, &bits, sizeof value);
                o.type = MSGPACK_OBJECT_FLOAT32;
                o.via.f64 = value;
                return true;
            }
            case 0xcb: {
                if (!field(8, n)) return false;
                double value;
                std::memcpy(&value, &n, sizeof value);
                o.type = MSGPACK_OBJECT_FLOAT64;
                o.via.f64 = value;
                return true;
            }
            case 0xcc: return field(1, n) && positive(o, n);
            case 0xcd: return field(2, n) && positive(o, n);
            case 0xce: return field(4, n) && positive(o, n);
            case 0xcf: return field(8, n) && positive(o, n);
            case 0xd0: return field(1, n) && signedValue(o, static_cast<int8_t>(n));
            case 0xd1: return field(2, n) && signedValue(o, static_cast<int16_t>(n));
            case 0xd2: return field(4, n) && signedValue(o, static_cast<int32_t>(n));
            case 0xd3: return field(8, n) && signedValue(o, static_cast<int64_t>(n));
            case 0xd4: return ext(o, 1);
            case 0xd5: return ext(o, 2);
            case 0xd6: return ext(o, 4);
            case 0xd7: return ext(o, 8);
            case 0xd8: return ext(o, 16);
            case 0xd9: return field(1, n) && bytes(o, MSGPACK_OBJECT_STR, n);
            case 0xda: return field(2, n) && bytes(o, MSGPACK_OBJECT_STR, n);
            case 0xdb: return field(4, n) && bytes(o, MSGPACK_OBJECT_STR, n);
            case 0xdc: return field(2, n) && array(o, n, depth);
            case 0xdd: return field(4, n) && array(o, n, depth);
            case 0xde: return field(2, n) && map(o, n, depth);
            case 0xdf: return field(4, n) && map(o, n, depth);
            default: throw ZQPackedReader::NotPackedData();
        }
    }

private:
    size_t remaining() const { return static_cast<size_t>(m_end - m_p); }

    // The four bytes of a single float at `p`, its type byte read.
    static void floatAt(const unsigned char* p, msgpack_object& o) {
        uint32_t bits;
        std::memcpy(&bits, p, sizeof bits);
        bits = __builtin_bswap32(bits);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        o.type = MSGPACK_OBJECT_FLOAT32;
        o.via.f64 = value;
    }

    // An element of a container: the types that make up most of the data (small integers,
    // booleans, single floats, short texts) read at `p` into `o`. The position after it, or
    // null when the element is of another type (or its bytes end early): value() reads it.
    // The position is kept in a register by the loops that call this, rather than in the
    // unpacker, which every store into an object could otherwise alias.
    static const unsigned char* fastElement(const unsigned char* p, const unsigned char* end, msgpack_object& o) {
        if (p == end) return nullptr;
        const unsigned char type = *p;
        if (type <= 0x7f) {
            positive(o, type);
            return p + 1;
        }
        if ((type & 0xe0) == 0xa0) {
            const size_t size = type & 0x1f;
            if (static_cast<size_t>(end - p) <= size) return nullptr;
            o.type = MSGPACK_OBJECT_STR;
            o.via.str.ptr = reinterpret_cast<const char*>(p + 1);
            o.via.str.size = static_cast<uint32_t>(size);
            return p + 1 + size;
        }
        if (type == 0xc2 || type == 0xc3) {
            o.type = MSGPACK_OBJECT_BOOLEAN;
            o.via.boolean = type == 0xc3;
            return p + 1;
        }
        if (type == 0xca && end - p >= 5) {
            floatAt(p + 1, o);
            return p + 5;
        }
        return nullptr;
    }

    // value() from `p`: the position after the object, or null.
    const unsigned char* valueAt(const unsigned char* p, msgpack_object& o, int depth) {
        m_p = p;
        return value(o, depth) ? m_p : nullptr;
    }

    // A big-endian number of `size` (1, 2, 4 or 8) bytes.
    bool field(size_t size, uint64_t& out) {
        if (remaining() < size) return false;
        switch (size) {
            case 1: out = m_p[0]; break;
            case 2: out = load<uint16_t>(); break;
            case 4: out = load<uint32_t>(); break;
            default: out = load<uint64_t>(); break;
        }
        m_p += size;
        return true;
    }
    template <class T>
    T load() const {
        T value;
        std::memcpy(&value, m_p, sizeof value);
        if constexpr (sizeof(T) == 2) return __builtin_bswap16(value);
        else if constexpr (sizeof(T) == 4) return __builtin_bswap32(value);
        else return __builtin_bswap64(value);
    }

    static bool positive(msgpack_object& o, uint64_t value) {
        o.type = MSGPACK_OBJECT_POSITIVE_INTEGER;
        o.via.u64 = value;
        return true;
    }
    static bool negative(msgpack_object& o, int64_t value) {
        o.type = MSGPACK_OBJECT_NEGATIVE_INTEGER;
        o.via.i64 = value;
        return true;
    }
    // Signed encodings of values that are not negative read as positive integers.
    static bool signedValue(msgpack_object& o, int64_t value) {
        return value >= 0 ? positive(o, static_cast<uint64_t>(value)) : negative(o, value);
    }

    bool bytes(msgpack_object& o, msgpack_object_type type, uint64_t size) {
        if (remaining() < size) return false;
        o.type = type;
        o.via.str.ptr = reinterpret_cast<const char*>(m_p);
        o.via.str.size = static_cast<uint32_t>(size);
        m_p += size;
        return true;
    }

    // An extension: its type byte, then `size` bytes of data.
    bool ext(msgpack_object& o, uint64_t size) {
        if (remaining() < size + 1) return false;
        o.type = MSGPACK_OBJECT_EXT;
        o.via.ext.type = static_cast<int8_t>(*m_p);
        o.via.ext.ptr = reinterpret_cast<const char*>(m_p + 1);
        o.via.ext.size = static_cast<uint32_t>(size);
        m_p += size + 1;
        return true;
    }

    // Each element takes at least one byte: a count beyond the remaining bytes cannot be
    // a whole object, and nothing is made for it.
    bool container(uint64_t elements, int depth) {
        if (elements > remaining()) return false;
        if (depth + 1 > ZQPackedReader::kMaxDepth) throw ZQPackedReader::NestingTooDeep();
        if (elements > m_elementsLeft) throw ZQPackedReader::PastBudget();
        m_elementsLeft -= elements;
        return true;
    }

    bool array(msgpack_object& o, uint64_t count, int depth) {
        o.type = MSGPACK_OBJECT_ARRAY;
        o.via.array.size = static_cast<uint32_t>(count);
        o.via.array.ptr = nullptr;
        if (count == 0) return true;
        if (!container(count, depth)) return false;
        auto* elements = static_cast<msgpack_object*>(m_zone.allocate(count * sizeof(msgpack_object)));
        o.via.array.ptr = elements;
        const unsigned char* p = m_p;
        const unsigned char* const end = m_end;
        uint64_t i = 0;
        // Arrays in game data are mostly vectors and colours: a run of single floats.
        for (; i < count && end - p >= 5 && *p == 0xca; ++i, p += 5) floatAt(p + 1, elements[i]);
        for (; i < count; ++i) {
            const unsigned char* next = fastElement(p, end, elements[i]);
            if (!next && !(next = valueAt(p, elements[i], depth + 1))) return false;
            p = next;
        }
        m_p = p;
        return true;
    }

    // Kept out of value(): inlined there, even in part, it makes every call of value() pay
    // for the registers a map needs.
    [[gnu::noinline]] bool map(msgpack_object& o, uint64_t count, int depth) {
        o.type = MSGPACK_OBJECT_MAP;
        o.via.map.size = static_cast<uint32_t>(count);
        o.via.map.ptr = nullptr;
        if (count == 0) return true;
        if (!container(2 * count, depth)) return false;
        auto* pairs = static_cast<msgpack_object_kv*>(m_zone.allocate(count * sizeof(msgpack_object_kv)));
        o.via.map.ptr = pairs;
        if (depth == 0) return topLevelPairs(pairs, count);
        return pairsOf<false>(pairs, count, depth, nullptr);
    }

    // The top-level map's pairs, and where each value lies; apart from the nested maps'
    // path, which stays as small as it was.
    [[gnu::noinline]] bool topLevelPairs(msgpack_object_kv* pairs, uint64_t count) {
        auto* valueBytes = static_cast<std::string_view*>(m_zone.allocate(count * sizeof(std::string_view)));
        m_topLevelValueBytes = valueBytes;
        return pairsOf<true>(pairs, count, 0, valueBytes);
    }

    // The pairs of a map; with `valueBytes`, where each value lies.
    template <bool kWithValueBytes>
    bool pairsOf(msgpack_object_kv* pairs, uint64_t count, int depth, std::string_view* valueBytes) {
        const unsigned char* p = m_p;
        const unsigned char* const end = m_end;
        for (uint64_t i = 0; i < count; ++i) {
            // Keys are small key ids nearly always: read them without the general path.
            if (p != end && *p <= 0x7f) positive(pairs[i].key, *p++);
            else if (!(p = valueAt(p, pairs[i].key, depth + 1))) return false;
            if constexpr (kWithValueBytes) {
                if (const unsigned char* known = knownMap(p, end, pairs[i])) {
                    new (&valueBytes[i]) std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(known - p));
                    p = known;
                    continue;
                }
            }
            const unsigned char* next = fastElement(p, end, pairs[i].val);
            if (!next && !(next = valueAt(p, pairs[i].val, depth + 1))) return false;
            if constexpr (kWithValueBytes)
                new (&valueBytes[i]) std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(next - p));
            p = next;
        }
        m_p = p;
        return true;
    }

    // A map value at `p` whose bytes are known under the pair's key: the pair takes the map
    // kept for them, and the position after the bytes is returned; null otherwise.
    const unsigned char* knownMap(const unsigned char* p, const unsigned char* end, msgpack_object_kv& pair) const {
        if (!m_known || p == end || pair.key.type != MSGPACK_OBJECT_POSITIVE_INTEGER) return nullptr;
        const unsigned char type = *p;
        // Maps of one pair or more: an empty map is a single byte, read at once anyway.
        if (!((type > 0x80 && type <= 0x8f) || type == 0xde || type == 0xdf)) return nullptr;
        size_t length = 0;
        const msgpack_object* map = m_known->match(pair.key.via.u64, p, static_cast<size_t>(end - p), length);
        if (!map) return nullptr;
        pair.val = *map;
        return p + length;
    }

    const unsigned char* m_p;
    const unsigned char* m_end;
    ZQPackedReader::Zone& m_zone;
    const ZQKnownPackedMaps* m_known;
    size_t m_elementsLeft;  // the budget of the object, in unpacked elements
    const std::string_view* m_topLevelValueBytes = nullptr;
};

}  // namespace

void* ZQPackedReader::Zone::allocateInNextChunk(size_t bytes) {
    size_t next = m_next ? m_current + 1 : 0;
    while (next < m_chunks.size() && m_chunks[next].size < bytes) ++next;
    if (next == m_chunks.size()) {
        const size_t size = std::max(bytes, m_chunks.empty() ? kFirstChunk : 2 * m_chunks.back().size);
        // Scratch memory, gone before the models made from it.
        zqmemory::OutsideBulkScope scratch;
        m_chunks.push_back({std::unique_ptr<unsigned char[]>(new unsigned char[size]), size});
    }
    m_current = next;
    m_next = m_chunks[next].memory.get() + bytes;
    m_free = m_chunks[next].size - bytes;
    return m_chunks[next].memory.get();
}

void ZQPackedReader::Zone::reset() {
    m_current = 0;
    m_next = m_chunks.empty() ? nullptr : m_chunks[0].memory.get();
    m_free = m_chunks.empty() ? 0 : m_chunks[0].size;
}

ZQPackedReader::ZQPackedReader(const void* data, size_t size)
    : m_data(static_cast<const unsigned char*>(data)), m_size(size) {}

ZQPackedReader::~ZQPackedReader() = default;

ZQPackedReader::Result ZQPackedReader::next(msgpack_object& object) {
    m_valueBytes = nullptr;
    if (m_offset >= m_size) return Result::kEnd;
    m_zone.reset();
    Unpacker unpacker(m_data + m_offset, m_data + m_size, m_zone, m_known);
    msgpack_object read;
    if (!unpacker.value(read, 0) || read.type == MSGPACK_OBJECT_NIL) {
        m_offset = m_size;
        return Result::kEnd;
    }
    m_offset = static_cast<size_t>(unpacker.position() - m_data);
    if (read.type == MSGPACK_OBJECT_MAP) m_valueBytes = unpacker.topLevelValueBytes();
    object = read;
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
