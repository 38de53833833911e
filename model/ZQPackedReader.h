#pragma once

#include <msgpack.h>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/ZQLimits.h"

class ZQKnownPackedMaps;

// Reads the top-level objects of a packed data file one after another, in one walk over
// the bytes. Damaged or hostile data can neither exhaust memory nor the stack: a declared
// length or element count is checked against the bytes that remain before anything is made
// for it, nesting must stay within kMaxDepth, and what one object unpacks into is held to
// a budget (kBudgetFloor, and kBudgetPerByte for each byte from the object on). Texts refer into the given bytes, which
// must outlive the objects; everything else of an object lives in the reader's zone, which
// each object reuses.
class ZQPackedReader {
public:
    static constexpr int kMaxDepth = zq::limits::kMaxPackedDepth;
    // Each element of an array or a map takes one byte at least and unpacks into sixteen:
    // a file within its size limit could ask for gigabytes. Game data unpacks into a few
    // times its size (a float of five bytes into sixteen), and models into little.
    static constexpr size_t kBudgetFloor = size_t{64} << 20;
    static constexpr size_t kBudgetPerByte = 4;

    enum class Result {
        kObject,  // `object` holds the next top-level object until the next call
        kEnd,     // no bytes left, a nil object, or a tail that does not hold a whole object
    };

    ZQPackedReader(const void* data, size_t size);
    ~ZQPackedReader();
    ZQPackedReader(const ZQPackedReader&) = delete;
    ZQPackedReader& operator=(const ZQPackedReader&) = delete;

    // What next() throws for bytes that are not packed data at all; both are
    // std::runtime_error, so that a reader which only refuses need not tell them apart.
    struct NotPackedData : std::runtime_error {
        NotPackedData() : std::runtime_error("msgpack: reserved type byte") {}
    };
    struct NestingTooDeep : std::runtime_error {
        NestingTooDeep() : std::runtime_error("msgpack: an object nested too deep") {}
    };
    struct PastBudget : std::runtime_error {
        PastBudget() : std::runtime_error("msgpack: an object too large: it unpacks past its budget") {}
    };

    // Throws NotPackedData for a reserved type byte, NestingTooDeep for nesting deeper than
    // kMaxDepth, PastBudget for an object whose elements would take more than its budget.
    Result next(msgpack_object& object);
    // Maps of the top-level maps' values whose bytes `known` holds are not unpacked again:
    // the value is the map it keeps for them, which lives as long as it. Null: none.
    void useKnownMaps(const ZQKnownPackedMaps* known) { m_known = known; }
    size_t offset() const { return m_offset; }
    // When the last object read is a map: the packed bytes of each of its values, pair by
    // pair in the map's order, so that a value can be told to be one seen before by its
    // bytes alone; null otherwise. Valid until the next call of next().
    const std::string_view* valueBytes() const { return m_valueBytes; }

    // The memory the objects of one file are made in: grows in chunks, and starts again
    // from its first chunk for each object, keeping the chunks it made.
    class Zone {
    public:
        // `bytes` a multiple of the alignment of msgpack objects.
        void* allocate(size_t bytes) {
            if (m_free >= bytes) {
                void* memory = m_next;
                m_next += bytes;
                m_free -= bytes;
                return memory;
            }
            return allocateInNextChunk(bytes);
        }
        void reset();

    private:
        void* allocateInNextChunk(size_t bytes);

        struct Chunk {
            std::unique_ptr<unsigned char[]> memory;
            size_t size;
        };
        std::vector<Chunk> m_chunks;
        size_t m_current = 0;  // the chunk m_next points into
        unsigned char* m_next = nullptr;
        size_t m_free = 0;
    };

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_offset = 0;
    const std::string_view* m_valueBytes = nullptr;
    const ZQKnownPackedMaps* m_known = nullptr;
    Zone m_zone;
};

namespace zqpack {
// The bytes of one object, packed.
std::string packToBytes(const msgpack_object& object);
}
