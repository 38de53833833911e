/*
 * Decodes MessagePack values straight from the bytes, moving one position forward as each value is
 * taken. The readers look at the type byte first and refuse a wrong one before moving; lengths are
 * then measured against the end of the bytes, and both failures throw the same exception. A
 * container's header gives only its count, so the caller must read or skip that many values
 * itself, twice as many for a map.
 */
#include "scene3d/ZQPackedCursor.h"

#include <cstring>

namespace {

[[noreturn]] void typeError() { throw ZQPackedCursor::WrongKind(); }

}  // namespace

// For the fixed extensions the result includes the extension's own type byte: 0xd6 carries four
// bytes of data, so it gives 5.
int zqPackedFixedPayload(uint8_t type) {
    switch (type) {
        case 0xcc: case 0xd0: return 1;
        case 0xcd: case 0xd1: case 0xd4: return 2;
        case 0xd5: return 3;
        case 0xca: case 0xce: case 0xd2: return 4;
        case 0xd6: return 5;
        case 0xcb: case 0xcf: case 0xd3: return 8;
        case 0xd7: return 9;
        case 0xd8: return 17;
        default: return -1;
    }
}

// Peeks without moving. At the end of the bytes it throws instead of reading past them.
uint8_t ZQPackedCursor::type() const {
    need(1);
    return *m_at;
}

void ZQPackedCursor::need(size_t bytes) const {
    // Compares with the bytes left instead of adding to m_at, so a huge length never forms a
    // pointer beyond the end.
    if (static_cast<size_t>(m_end - m_at) < bytes) typeError();
}

// A big-endian number of `bytes` bytes after the type byte, which it passes.
uint64_t ZQPackedCursor::field(size_t bytes) {
    need(1 + bytes);
    uint64_t value = 0;
    // Starts at 1 to leave out the type byte: the bytes 0xcd 0x01 0x02 give 0x0102, or 258, and
    // the cursor moves by three.
    for (size_t i = 1; i <= bytes; ++i) value = value << 8 | m_at[i];
    m_at += 1 + bytes;
    return value;
}

// At the end of the bytes the answer is false, not an exception.
bool ZQPackedCursor::atNil() const { return m_at != m_end && *m_at == 0xc0; }

bool ZQPackedCursor::atArray() const {
    if (m_at == m_end) return false;
    const uint8_t t = *m_at;
    return (t >= 0x90 && t <= 0x9f) || t == 0xdc || t == 0xdd;
}

// A container's header: its count in the low bits of a type byte from `fixed` on, or in
// the two or four bytes after `counted` or the byte after it.
uint32_t ZQPackedCursor::containerSize(uint8_t fixed, uint8_t counted) {
    // For arrays (0x90 and 0xdc), 0x93 gives 3 at once, 0xdc reads a two-byte count and 0xdd a
    // four-byte one.
    const uint8_t t = type();
    if (t >= fixed && t <= fixed + 0x0f) {
        ++m_at;
        return t & 0x0f;
    }
    if (t == counted) return static_cast<uint32_t>(field(2));
    if (t == counted + 1) return static_cast<uint32_t>(field(4));
    typeError();
}

uint32_t ZQPackedCursor::mapSize() { return containerSize(0x80, 0xde); }

uint32_t ZQPackedCursor::arraySize() { return containerSize(0x90, 0xdc); }

// The view points into the cursor's own bytes, so it is valid only as long as they are.
std::string_view ZQPackedCursor::text() {
    const uint8_t t = type();
    size_t size = 0;
    if (t >= 0xa0 && t <= 0xbf) {
        size = t & 0x1f;
        ++m_at;
    } else if (t == 0xd9 || t == 0xc4) {
        size = field(1);
    } else if (t == 0xda || t == 0xc5) {
        size = field(2);
    } else if (t == 0xdb || t == 0xc6) {
        size = field(4);
    } else {
        typeError();
    }
    need(size);
    const std::string_view value(reinterpret_cast<const char*>(m_at), size);
    m_at += size;
    return value;
}

// Integers pass through a signed 64-bit value and a double, as the unpacked objects' readers
// take them.
float ZQPackedCursor::number() {
    const uint8_t t = type();
    if (t <= 0x7f) {
        ++m_at;
        return static_cast<float>(t);
    }
    // The byte is itself a small signed number: 0xff gives -1 and 0xe0 gives -32.
    if (t >= 0xe0) {
        ++m_at;
        return static_cast<float>(static_cast<int8_t>(t));
    }
    switch (t) {
        case 0xca: {
            const auto bits = static_cast<uint32_t>(field(4));
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case 0xcb: {
            const uint64_t bits = field(8);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return static_cast<float>(value);
        }
        case 0xcc: return static_cast<float>(static_cast<double>(static_cast<int64_t>(field(1))));
        case 0xcd: return static_cast<float>(static_cast<double>(static_cast<int64_t>(field(2))));
        case 0xce: return static_cast<float>(static_cast<double>(static_cast<int64_t>(field(4))));
        case 0xcf: return static_cast<float>(static_cast<double>(static_cast<int64_t>(field(8))));
        // The narrow cast brings the sign back: a byte 0xfe comes from field as 254 and becomes
        // -2.
        case 0xd0: return static_cast<float>(static_cast<double>(static_cast<int8_t>(field(1))));
        case 0xd1: return static_cast<float>(static_cast<double>(static_cast<int16_t>(field(2))));
        case 0xd2: return static_cast<float>(static_cast<double>(static_cast<int32_t>(field(4))));
        case 0xd3: return static_cast<float>(static_cast<double>(static_cast<int64_t>(field(8))));
        default: typeError();
    }
}

void ZQPackedCursor::skip() {
    const uint8_t t = type();
    if (t <= 0x7f || t >= 0xe0 || t == 0xc0 || t == 0xc2 || t == 0xc3) {
        ++m_at;
        return;
    }
    if ((t >= 0x80 && t <= 0x8f) || t == 0xde || t == 0xdf) {
        // Each pair is a key and a value. The doubling is done in 64 bits because a count of 2^31
        // or more would wrap in 32.
        for (uint64_t values = 2 * uint64_t{mapSize()}; values > 0; --values) skip();
        return;
    }
    if ((t >= 0x90 && t <= 0x9f) || t == 0xdc || t == 0xdd) {
        for (uint32_t values = arraySize(); values > 0; --values) skip();
        return;
    }
    if ((t >= 0xa0 && t <= 0xbf) || (t >= 0xc4 && t <= 0xc6) || (t >= 0xd9 && t <= 0xdb)) {
        text();
        return;
    }
    size_t size = 0;
    switch (t) {
        case 0xc7: size = 1 + field(1); break;  // extensions: a type byte, then the data
        case 0xc8: size = 1 + field(2); break;
        case 0xc9: size = 1 + field(4); break;
        default: {
            const int payload = zqPackedFixedPayload(t);
            if (payload < 0) typeError();
            // Here the cursor still stands on the type byte, which the added 1 covers: a 0xca
            // value is passed as 1 + 4 = 5 bytes. In the cases above, field has already passed it.
            size = 1 + static_cast<size_t>(payload);
        }
    }
    need(size);
    m_at += size;
}
