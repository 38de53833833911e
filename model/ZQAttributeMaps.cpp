#include "model/ZQAttributeMaps.h"

#include <algorithm>
#include <cstdint>

#include "model/ZQAttributeLayout.h"
#include "model/ZQBaseAttribute.h"
#include "model/ZQModel.h"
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
    void name(uint32_t id, uint32_t index) {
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

void ZQAttributeMaps::add(size_t index, const msgpack_object* map) {
    if (m_size == kInline) {
        m_heap.assign(m_inline, m_inline + kInline);
        m_data = m_heap.data();
    }
    if (m_size < kInline) m_inline[m_size] = {index, map};
    else {
        m_heap.push_back({index, map});
        m_data = m_heap.data();
    }
    ++m_size;
}

ZQAttributeMaps::ZQAttributeMaps(const ZQPackContext& context, const ZQModel& model, const ZQAttributeLayout* layout) {
    const ZQModel::HeldAttributes attributes = model.heldAttributes();
    const size_t count = attributes.size();
    // Per attribute, the value found for it, in place for the usual numbers of attributes.
    const msgpack_object* inlineFound[kInline];
    std::vector<const msgpack_object*> heapFound;
    const msgpack_object** found = inlineFound;
    if (count > kInline) {
        heapFound.resize(count);
        found = heapFound.data();
    }
    std::fill(found, found + count, nullptr);

    if (layout && layout->size() == count) {
        // The class's own list: its index names the attribute of each key at once.
        const ZQAttributeLayout::Index& index = layout->index();
        context.forEachPair([&](uint64_t id, const msgpack_object& value) {
            const int position = index.position(id);
            if (position >= 0 && !found[position]) found[position] = &value;
        });
    } else {
        // Any other list: the attributes' key ids marked in a table of the thread first.
        thread_local KeyTable table;
        table.start();
        bool searchAlone = false;
        for (size_t i = 0; i < count; ++i) {
            const int id = attributes[i]->keyName().id();
            if (id < 0) continue;
            if (static_cast<uint64_t>(id) < kTableIds) table.name(static_cast<uint32_t>(id), static_cast<uint32_t>(i));
            else searchAlone = true;
        }
        context.forEachPair([&](uint64_t id, const msgpack_object& value) {
            uint32_t index = 0;
            if (table.find(id, index) && !found[index]) found[index] = &value;
        });
        if (searchAlone) {
            for (size_t i = 0; i < count; ++i) {
                const int id = attributes[i]->keyName().id();
                if (id >= 0 && static_cast<uint64_t>(id) >= kTableIds) found[i] = context.findId(id);
            }
        }
    }
    for (size_t i = 0; i < count; ++i)
        if (found[i]) add(i, found[i]);
}
