#pragma once

#include <msgpack.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

// Under one key table, the packed maps that reading has shown to leave some attribute as
// its class's prototype holds it, by the key id they stood under in a model's map. A
// reader that meets the very same bytes under that key again takes the map made for them
// the first time instead of unpacking them once more: most of a model's maps are its
// defaults, and unpacking them again was most of what reading them cost. Equal bytes
// unpack to equal maps, so the map taken is the one the bytes would have made: a model for
// which it is not the default reads its value from it as from any other map.
//
// The maps and their bytes are those the known defaults keep, which live as long as the
// process; so do the tables.
class ZQKnownPackedMaps {
public:
    // Key ids past this are not looked up (only a key table of a great many lines has them).
    static constexpr uint64_t kKeyIds = 4096;
    // Maps looked for under one key: a name that classes give different defaults has a few.
    static constexpr int kMapsPerKey = 4;

    // The table of the key table installed as `generation`.
    static ZQKnownPackedMaps& forGeneration(uint32_t generation);

    ZQKnownPackedMaps();
    ZQKnownPackedMaps(const ZQKnownPackedMaps&) = delete;
    ZQKnownPackedMaps& operator=(const ZQKnownPackedMaps&) = delete;

    // `bytes` are the packed form of `map`, a map of at least one pair; both must outlive
    // the table. The same bytes under the same key are kept once.
    void add(int keyId, std::string_view bytes, const msgpack_object* map);

    // The map learned under `keyId` whose bytes are those at `at` (of which `remaining`
    // can be read), or null; `length` gets how many bytes it takes. A packed value ends
    // where its own bytes say, so bytes that begin with a whole known value are that value.
    const msgpack_object* match(uint64_t keyId, const unsigned char* at, size_t remaining, size_t& length) const {
        if (keyId >= kKeyIds) return nullptr;
        for (const Known* known = m_heads[keyId].load(std::memory_order_acquire); known; known = known->next) {
            const size_t size = known->bytes.size();
            if (size <= remaining && std::memcmp(known->bytes.data(), at, size) == 0) {
                length = size;
                return known->map;
            }
        }
        return nullptr;
    }

private:
    struct Known {
        std::string_view bytes;
        const msgpack_object* map;
        const Known* next;
    };

    std::unique_ptr<std::atomic<const Known*>[]> m_heads;
    std::mutex m_mutex;  // guards adding; readers walk the lists without it
    std::vector<std::unique_ptr<Known>> m_records;
};
