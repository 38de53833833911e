#include "model/ZQKnownPackedMaps.h"

#include <utility>

#include "model/ZQModelMemory.h"

ZQKnownPackedMaps& ZQKnownPackedMaps::forGeneration(uint32_t generation) {
    static std::mutex mutex;
    // Never destroyed: a reader may still hold an older table, and the maps they name live on.
    static auto* tables = new std::vector<std::pair<uint32_t, std::unique_ptr<ZQKnownPackedMaps>>>();
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& [made, table] : *tables)
        if (made == generation) return *table;
    zqmemory::OutsideBulkScope outside;
    tables->emplace_back(generation, std::make_unique<ZQKnownPackedMaps>());
    return *tables->back().second;
}

ZQKnownPackedMaps::ZQKnownPackedMaps() : m_heads(std::make_unique<std::atomic<const Known*>[]>(kKeyIds)) {
    for (uint64_t i = 0; i < kKeyIds; ++i) m_heads[i].store(nullptr, std::memory_order_relaxed);
}

void ZQKnownPackedMaps::add(int keyId, std::string_view bytes, const msgpack_object* map) {
    if (keyId < 0 || static_cast<uint64_t>(keyId) >= kKeyIds || bytes.empty() || !map ||
        map->type != MSGPACK_OBJECT_MAP || map->via.map.size == 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    std::atomic<const Known*>& head = m_heads[keyId];
    int count = 0;
    for (const Known* known = head.load(std::memory_order_relaxed); known; known = known->next, ++count)
        if (known->bytes == bytes) return;
    if (count >= kMapsPerKey) return;
    // Kept for as long as the key table: not in the chunks of the models being read.
    zqmemory::OutsideBulkScope outside;
    m_records.push_back(std::make_unique<Known>(Known{bytes, map, head.load(std::memory_order_relaxed)}));
    head.store(m_records.back().get(), std::memory_order_release);
}
