/*
 * Shares one layout object among models whose attribute lists grew by the same steps, as a tree:
 * start gives the root for a first name, and extended finds or adds a child. Lookups by key id go
 * through index, which builds a hash table for the current key generation and replaces it when the
 * generation changes. Finished children and indexes are read through atomics without a lock; each
 * layout's m_mutex serialises the making of new ones.
 */
#include "model/ZQAttributeLayout.h"

#include <algorithm>

#include "model/ZQKnownPackedMaps.h"
#include "model/ZQPackKeys.h"

const ZQAttributeLayout* ZQAttributeLayout::start(const ZQKeyName& first) {
    // One root per first name; the model base always starts with "Name".
    static std::mutex mutex;
    // Never deleted, so layout pointers stay valid even while static objects are destroyed at
    // exit.
    static auto* roots = new std::vector<std::unique_ptr<ZQAttributeLayout>>();
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& root : *roots)
        if (root->m_names.front() == first) return root.get();
    roots->push_back(std::unique_ptr<ZQAttributeLayout>(new ZQAttributeLayout({first}, {nullptr}, 1)));
    return roots->back().get();
}

// Comparing only the last m_added entries is enough, because the layouts searched are children of
// one parent and share all earlier entries. The size test comes first, as it keeps the ranges
// equally long.
bool ZQAttributeLayout::adds(const std::vector<ZQKeyName>& names, const std::vector<ZQBaseAttribute*>& standIns) const {
    return m_added == names.size() && std::equal(names.begin(), names.end(), m_names.end() - m_added) &&
           std::equal(standIns.begin(), standIns.end(), m_standIns.end() - m_added);
}

int ZQAttributeLayout::standInPosition(const ZQBaseAttribute* attribute) const {
    if (!attribute) return -1;
    const auto it = std::find(m_standIns.begin(), m_standIns.end(), attribute);
    return it == m_standIns.end() ? -1 : static_cast<int>(it - m_standIns.begin());
}

// The steps count, not just the final list: adding B and C in one call gives a different layout
// from adding B and then C.
const ZQAttributeLayout* ZQAttributeLayout::extended(const std::vector<ZQKeyName>& names,
                                                     const std::vector<ZQBaseAttribute*>& standIns) const {
    auto find = [&](const ZQAttributeLayout* layout) {
        for (; layout; layout = layout->m_nextSibling)
            if (layout->adds(names, standIns)) return layout;
        return layout;
    };
    if (const ZQAttributeLayout* found = find(m_firstExtension.load(std::memory_order_acquire))) return found;
    std::lock_guard<std::mutex> lock(m_mutex);
    const ZQAttributeLayout* first = m_firstExtension.load(std::memory_order_relaxed);
    // Another thread may have added the same extension between the first search and the lock;
    // without this second search one list could get two layouts.
    if (const ZQAttributeLayout* found = find(first)) return found;
    std::vector<ZQKeyName> all = m_names;
    all.insert(all.end(), names.begin(), names.end());
    std::vector<ZQBaseAttribute*> allStandIns = m_standIns;
    allStandIns.insert(allStandIns.end(), standIns.begin(), standIns.end());
    m_extensions.push_back(std::unique_ptr<ZQAttributeLayout>(
        new ZQAttributeLayout(std::move(all), std::move(allStandIns), names.size())));
    // The sibling link is set before the release store, so a reader that acquires the new head
    // sees a finished node.
    m_extensions.back()->m_nextSibling = first;
    m_firstExtension.store(m_extensions.back().get(), std::memory_order_release);
    return m_extensions.back().get();
}

namespace {

std::vector<int> keyIdsOf(const std::vector<ZQKeyName>& names) {
    std::vector<int> ids;
    ids.reserve(names.size());
    for (const ZQKeyName& name : names) ids.push_back(name.id());
    return ids;
}

}  // namespace

ZQAttributeLayout::Index::Index(const std::vector<ZQKeyName>& names, uint32_t generation)
    : m_generation(generation),
      m_knownDefaults(keyIdsOf(names), &ZQKnownPackedMaps::forGeneration(generation)) {
    // The size stays a power of two so that m_mask can wrap positions, and at least twice the
    // number of names: five names need 10, so 8 doubles to 16. The free slots this leaves are what
    // end a probe for an absent id.
    size_t size = 8;
    while (size < 2 * names.size()) size *= 2;
    m_slots.assign(size, Slot{0, -1});
    m_mask = size - 1;
    for (size_t position = 0; position < names.size(); ++position) {
        const int id = names[position].id();
        // A name with a negative id gets no slot, so position cannot find it.
        if (id < 0) continue;
        for (size_t i = hash(static_cast<uint64_t>(id));; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.position >= 0 && slot.id == static_cast<uint64_t>(id)) break;  // the first keeps it
            if (slot.position >= 0) continue;
            slot = Slot{static_cast<uint64_t>(id), static_cast<int>(position)};
            break;
        }
    }
}

const ZQAttributeLayout::Index& ZQAttributeLayout::index() const {
    const uint32_t generation = ZQPackKeys::generation();
    const Index* index = m_index.load(std::memory_order_acquire);
    if (index && index->generation() == generation) return *index;
    std::lock_guard<std::mutex> lock(m_mutex);
    index = m_index.load(std::memory_order_relaxed);
    if (index && index->generation() == generation) return *index;
    m_indexes.push_back(std::make_unique<Index>(m_names, generation));
    m_index.store(m_indexes.back().get(), std::memory_order_release);
    return *m_indexes.back();
}
