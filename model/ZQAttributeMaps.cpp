#include "model/ZQAttributeMaps.h"

#include <algorithm>
#include <cstdint>

#include "model/ZQBaseAttribute.h"
#include "model/ZQPackContext.h"

namespace {

// Key ids up to this are looked up in a table of the thread; an attribute whose name has a
// larger id (only a key table of a great many lines gives one) is searched for alone.
constexpr uint64_t kTableIds = 1u << 16;

// For the model being read: which attribute a key id names, and the first value found
// under it. Entries count only when their stamp is the current one, so the table is never
// cleared.
struct KeyTable {
    struct Slot {
        uint32_t stamp;
        uint32_t attribute;
        const msgpack_object* value;
    };
    std::vector<Slot> slots;
    uint32_t current = 0;

    void start() {
        if (++current == 0) {
            for (Slot& slot : slots) slot.stamp = 0;
            current = 1;
        }
    }
    void name(uint32_t id, uint32_t index) {
        if (id >= slots.size()) slots.resize(std::max<size_t>(id + 1, 2 * slots.size()), Slot{0, 0, nullptr});
        Slot& slot = slots[id];
        slot.stamp = current;
        slot.attribute = index;
        slot.value = nullptr;
    }
    // Keeps the first value of a key that names an attribute.
    void offer(uint64_t id, const msgpack_object& value) {
        if (id >= slots.size()) return;
        Slot& slot = slots[id];
        if (slot.stamp == current && !slot.value) slot.value = &value;
    }
    const msgpack_object* value(uint32_t id) const { return slots[id].value; }
};

}  // namespace

ZQAttributeMaps::ZQAttributeMaps(const ZQPackContext& context, const std::vector<ZQBaseAttribute*>& attributes) {
    thread_local KeyTable table;
    const size_t count = attributes.size();
    // Per attribute, its key id (-1: none), in place for the usual numbers of attributes.
    int inlineIds[kInline];
    std::vector<int> heapIds;
    int* ids = inlineIds;
    if (count > kInline) {
        heapIds.resize(count);
        ids = heapIds.data();
    }

    table.start();
    bool searchAlone = false;
    for (size_t i = 0; i < count; ++i) {
        const int id = attributes[i]->keyName().id();
        ids[i] = id;
        if (id < 0) continue;
        if (static_cast<uint64_t>(id) < kTableIds) table.name(static_cast<uint32_t>(id), static_cast<uint32_t>(i));
        else searchAlone = true;
    }
    context.forEachPair([&](uint64_t id, const msgpack_object& value) { table.offer(id, value); });

    for (size_t i = 0; i < count; ++i) {
        const int id = ids[i];
        if (id < 0) continue;
        const msgpack_object* value = static_cast<uint64_t>(id) < kTableIds
                                          ? table.value(static_cast<uint32_t>(id))
                                          : (searchAlone ? context.findId(id) : nullptr);
        if (!value) continue;
        if (m_size == kInline) {
            m_heap.assign(m_inline, m_inline + kInline);
            m_data = m_heap.data();
        }
        if (m_size < kInline) m_inline[m_size] = {attributes[i], value};
        else m_heap.push_back({attributes[i], value});
        ++m_size;
    }
    if (m_size > kInline) m_data = m_heap.data();
}
