#include "model/ZQKnownDefaults.h"

#include <cstring>
#include <string>
#include <utility>

#include "model/ZQKnownPackedMaps.h"
#include "model/ZQModelMemory.h"
#include "model/ZQPackValue.h"

struct ZQKnownDefaults::Known {
    explicit Known(const ZQBaseAttribute* standIn) : prototype(standIn) { msgpack_zone_init(&zone, 256); }
    ~Known() { msgpack_zone_destroy(&zone); }
    Known(const Known&) = delete;
    Known& operator=(const Known&) = delete;

    const ZQBaseAttribute* prototype;
    msgpack_zone zone;
    msgpack_object map{};
    std::string packed;  // empty when the map was learned without its bytes
};

ZQKnownDefaults::ZQKnownDefaults(std::vector<int> keyIds, ZQKnownPackedMaps* byKey)
    : m_positions(keyIds.size()),
      m_keyIds(std::move(keyIds)),
      m_byKey(byKey),
      m_known(std::make_unique<std::atomic<const Known*>[]>(m_positions)) {
    for (size_t i = 0; i < m_positions; ++i) m_known[i].store(nullptr, std::memory_order_relaxed);
}

ZQKnownDefaults::~ZQKnownDefaults() = default;

bool ZQKnownDefaults::holds(size_t position, const ZQBaseAttribute* prototype, const msgpack_object& map,
                            std::string_view packed) const {
    if (position >= m_positions) return false;
    const Known* known = m_known[position].load(std::memory_order_acquire);
    if (!known || known->prototype != prototype) return false;
    // The very map learned here, handed out by a reader that met its bytes again.
    if (map.type == MSGPACK_OBJECT_MAP && map.via.map.size > 0 && map.via.map.ptr == known->map.via.map.ptr)
        return true;
    // The same bytes unpack to the same map. Other bytes may still hold it (a number packed
    // in a wider form): those are compared as objects.
    if (!packed.empty() && packed == known->packed) return true;
    return zqpack::sameObject(known->map, map);
}

bool ZQKnownDefaults::learn(size_t position, const ZQBaseAttribute* prototype, const msgpack_object& map,
                            std::string_view packed) {
    if (position >= m_positions || m_known[position].load(std::memory_order_acquire)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_known[position].load(std::memory_order_relaxed)) return false;
    // Kept for as long as the key table: not in the chunks of the models being read.
    zqmemory::OutsideBulkScope outside;
    auto known = std::make_unique<Known>(prototype);
    known->map = zqpack::copyInto(&known->zone, map);
    known->packed.assign(packed.data(), packed.size());
    m_known[position].store(known.get(), std::memory_order_release);
    if (m_byKey && !known->packed.empty()) m_byKey->add(m_keyIds[position], known->packed, &known->map);
    m_records.push_back(std::move(known));
    return true;
}

namespace zqpack {

// memcmp may not be handed the null pointer an empty string or binary carries, even for
// zero bytes.
static bool sameBytes(const void* a, const void* b, size_t size) { return size == 0 || std::memcmp(a, b, size) == 0; }

bool sameObject(const msgpack_object& a, const msgpack_object& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case MSGPACK_OBJECT_NIL: return true;
        case MSGPACK_OBJECT_BOOLEAN: return a.via.boolean == b.via.boolean;
        case MSGPACK_OBJECT_POSITIVE_INTEGER: return a.via.u64 == b.via.u64;
        case MSGPACK_OBJECT_NEGATIVE_INTEGER: return a.via.i64 == b.via.i64;
        case MSGPACK_OBJECT_FLOAT32:
        case MSGPACK_OBJECT_FLOAT64: return std::memcmp(&a.via.f64, &b.via.f64, sizeof(double)) == 0;
        case MSGPACK_OBJECT_STR:
            return a.via.str.size == b.via.str.size && sameBytes(a.via.str.ptr, b.via.str.ptr, a.via.str.size);
        case MSGPACK_OBJECT_BIN:
            return a.via.bin.size == b.via.bin.size && sameBytes(a.via.bin.ptr, b.via.bin.ptr, a.via.bin.size);
        case MSGPACK_OBJECT_EXT:
            return a.via.ext.type == b.via.ext.type && a.via.ext.size == b.via.ext.size &&
                   sameBytes(a.via.ext.ptr, b.via.ext.ptr, a.via.ext.size);
        case MSGPACK_OBJECT_ARRAY:
            if (a.via.array.size != b.via.array.size) return false;
            for (uint32_t i = 0; i < a.via.array.size; ++i)
                if (!sameObject(a.via.array.ptr[i], b.via.array.ptr[i])) return false;
            return true;
        case MSGPACK_OBJECT_MAP:
            if (a.via.map.size != b.via.map.size) return false;
            for (uint32_t i = 0; i < a.via.map.size; ++i)
                if (!sameObject(a.via.map.ptr[i].key, b.via.map.ptr[i].key) ||
                    !sameObject(a.via.map.ptr[i].val, b.via.map.ptr[i].val))
                    return false;
            return true;
    }
    return false;
}

}  // namespace zqpack
