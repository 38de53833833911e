#include "scene3d/ZQPackedTopObject.h"

#include "scene3d/ZQPackedCursor.h"

namespace {

constexpr uint8_t kNilByte = 0xc0;

// Walks one value as the packed reader unpacks it, answering as it does: false where the
// bytes end before the value does (a length or count beyond the remaining bytes, each
// element taking at least one), throwing for a reserved type byte or nesting too deep.
class Walker {
public:
    struct TooManyValues {};

    Walker(const uint8_t* at, const uint8_t* end, size_t maxValues) : m_at(at), m_end(end), m_valuesLeft(maxValues) {}

    bool value(int depth) {
        if (m_at == m_end) return false;
        if (m_valuesLeft-- == 0) throw TooManyValues();
        const uint8_t type = *m_at++;
        if (type <= 0x7f || type >= 0xe0 || type == 0xc0 || type == 0xc2 || type == 0xc3) return true;
        if (type <= 0x8f) return container(2 * uint64_t{type & 0x0fu}, depth);
        if (type <= 0x9f) return container(type & 0x0fu, depth);
        if (type <= 0xbf) return bytes(type & 0x1fu);
        uint64_t n = 0;
        switch (type) {
            case 0xc4: case 0xd9: return field(1, n) && bytes(n);
            case 0xc5: case 0xda: return field(2, n) && bytes(n);
            case 0xc6: case 0xdb: return field(4, n) && bytes(n);
            case 0xc7: return field(1, n) && bytes(n + 1);  // an extension: its type byte, then its data
            case 0xc8: return field(2, n) && bytes(n + 1);
            case 0xc9: return field(4, n) && bytes(n + 1);
            case 0xdc: return field(2, n) && container(n, depth);
            case 0xdd: return field(4, n) && container(n, depth);
            case 0xde: return field(2, n) && container(2 * n, depth);
            case 0xdf: return field(4, n) && container(2 * n, depth);
            default: {
                const int payload = zqPackedFixedPayload(type);
                if (payload < 0) throw ZQPackedReader::NotPackedData();
                return bytes(static_cast<uint64_t>(payload));
            }
        }
    }

private:
    size_t remaining() const { return static_cast<size_t>(m_end - m_at); }

    bool bytes(uint64_t size) {
        if (remaining() < size) return false;
        m_at += size;
        return true;
    }
    bool field(size_t size, uint64_t& out) {
        if (remaining() < size) return false;
        out = 0;
        for (size_t i = 0; i < size; ++i) out = out << 8 | m_at[i];
        m_at += size;
        return true;
    }
    // `values` keys and values, or elements, one level deeper.
    bool container(uint64_t values, int depth) {
        if (values == 0) return true;
        if (values > remaining()) return false;
        if (depth + 1 > ZQPackedReader::kMaxDepth) throw ZQPackedReader::NestingTooDeep();
        for (uint64_t i = 0; i < values; ++i)
            if (!value(depth + 1)) return false;
        return true;
    }

    const uint8_t* m_at;
    const uint8_t* m_end;
    size_t m_valuesLeft;
};

// Judges the first object through `found` (true when it is there to be read), which may
// throw as the packed reader does; `why` says what is wrong otherwise.
template <class Found>
bool judgeTopObject(const uint8_t* bytes, size_t size, std::string& why, Found found) {
    if (!bytes || size == 0) {
        why = "the file is empty";
        return false;
    }
    try {
        if (found()) return true;
    } catch (const ZQPackedReader::NestingTooDeep&) {
        why = "nesting too deep";
        return false;
    } catch (const ZQPackedReader::NotPackedData&) {
        why = "bytes that are not packed data";
        return false;
    }
    // The reader stops short either at a nil or where the first object would need more
    // bytes than the file has.
    why = bytes[0] == kNilByte ? "no packed object" : "a count larger than the file";
    return false;
}

}  // namespace

bool zqReadPackedTopObject(ZQPackedReader& reader, const uint8_t* bytes, size_t size, msgpack_object& object,
                           std::string& why) {
    return judgeTopObject(bytes, size, why,
                          [&] { return reader.next(object) == ZQPackedReader::Result::kObject; });
}

bool zqCheckPackedTopObject(const uint8_t* bytes, size_t size, std::string& why, size_t maxValues) {
    try {
        return judgeTopObject(bytes, size, why, [&] {
            return bytes[0] != kNilByte && Walker(bytes, bytes + size, maxValues).value(0);
        });
    } catch (const Walker::TooManyValues&) {
        why = "more than " + std::to_string(maxValues) + " packed values";
        return false;
    }
}
