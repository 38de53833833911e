#include "model/ZQAttributeMaps.h"

#include <algorithm>
#include <cstdint>

#include "model/ZQBaseAttribute.h"
#include "model/ZQPackContext.h"

namespace {

// Key ids up to this are looked up in a table of the thread; an attribute whose name has a
// larger id (only a key table of a great many lines gives one) is searched for alone.
constexpr uint64_t kTableIds = 1u << 16;

// Which attribute a key id names, for the attributes of the model being read: entries
// count only when their stamp is the current one, so the table is never cleared.
struct KeyTable {
    std::vector<uint32_t> stamp;
    std::vector<uint32_t> attribute;
    uint32_t current = 0;

    void start() {
        if (++current == 0) {
            std::fill(stamp.begin(), stamp.end(), 0);
            current = 1;
        }
    }
    void set(uint32_t id, uint32_t index) {
        if (id >= stamp.size()) {
            const size_t size = std::max<size_t>(id + 1, 2 * stamp.size());
            stamp.resize(size, 0);
            attribute.resize(size, 0);
        }
        if (stamp[id] == current) return;
        stamp[id] = current;
        attribute[id] = index;
    }
    bool find(uint64_t id, uint32_t& index) const {
        if (id >= stamp.size() || stamp[id] != current) return false;
        index = attribute[id];
        return true;
    }
};

}  // namespace

ZQAttributeMaps::ZQAttributeMaps(const ZQPackContext& context, const std::vector<ZQBaseAttribute*>& attributes) {
    thread_local KeyTable table;
    const size_t count = attributes.size();
    // Per attribute, the value found for it (or null).
    const msgpack_object* inlineFound[kInline] = {};
    std::vector<const msgpack_object*> heapFound;
    const msgpack_object** found = inlineFound;
    if (count > kInline) {
        heapFound.assign(count, nullptr);
        found = heapFound.data();
    }

    table.start();
    bool searchAlone = false;
    for (size_t i = 0; i < count; ++i) {
        const int id = attributes[i]->keyName().id();
        if (id < 0) continue;
        if (static_cast<uint64_t>(id) < kTableIds) table.set(static_cast<uint32_t>(id), static_cast<uint32_t>(i));
        else searchAlone = true;
    }
    size_t present = 0;
    context.forEachPair([&](uint64_t id, const msgpack_object& value) {
        uint32_t index = 0;
        if (!table.find(id, index) || found[index]) return;
        found[index] = &value;
        ++present;
    });
    if (searchAlone) {
        for (size_t i = 0; i < count; ++i) {
            const int id = attributes[i]->keyName().id();
            if (id >= 0 && static_cast<uint64_t>(id) >= kTableIds && (found[i] = context.findId(id))) ++present;
        }
    }

    if (present > kInline) {
        m_heap.resize(present);
        m_data = m_heap.data();
    }
    for (size_t i = 0; i < count; ++i)
        if (found[i]) m_data[m_size++] = {attributes[i], found[i]};
}
