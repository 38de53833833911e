#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

// The bytes that follow the type byte of a value of fixed size (numbers and fixed
// extensions, whose type byte comes first), or -1 for a type of another kind.
int zqPackedFixedPayload(uint8_t type);

// Reads packed data in place, one value at a time, making nothing for what it passes over:
// a reader of a large file walks it once and keeps only what it takes from it. The cursor
// reads within a value that zqCheckPackedTopObject has found whole (every length and count
// within the bytes, nesting within the limit); asked for a value of another type than the
// one it stands on, it throws WrongKind.
class ZQPackedCursor {
public:
    struct WrongKind : std::runtime_error {
        WrongKind() : std::runtime_error("packed data: a value of the wrong kind") {}
    };

    ZQPackedCursor(const uint8_t* at, const uint8_t* end) : m_at(at), m_end(end) {}

    const uint8_t* position() const { return m_at; }
    const uint8_t* end() const { return m_end; }

    bool atNil() const;
    bool atArray() const;
    // A map's or an array's header: the number of pairs or elements that follow.
    uint32_t mapSize();
    uint32_t arraySize();
    // A text or bytes value.
    std::string_view text();
    // Any integer or floating-point value, as a float.
    float number();
    // Passes over the value, whatever it holds.
    void skip();

private:
    uint32_t containerSize(uint8_t fixed, uint8_t counted);
    uint8_t type() const;
    uint64_t field(size_t bytes);
    void need(size_t bytes) const;

    const uint8_t* m_at;
    const uint8_t* m_end;
};
