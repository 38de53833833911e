#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "model/ZQKeyName.h"
#include "model/ZQKnownDefaults.h"

class ZQBaseAttribute;

// The names of a model's attributes in order, as the model base and its class's tables
// made them, and for each the stand-in its table gives (its prototype, or null where every
// model holds an attribute of its own), shared by every model made the same way. A model
// that has a layout keeps only the attributes that are its own (ZQModel). It answers which attribute a key id
// of a packed map names, through an index made once per installed key table, so that
// reading a model walks its map once without looking at each attribute's name.
//
// Layouts are made by the code's tables only, so there are as many as there are ways the
// classes build their models; they live for the rest of the process. A model whose
// attribute list changes otherwise (an attribute added, removed or renamed) no longer has
// a layout, and is read by its names.
class ZQAttributeLayout {
public:
    // The layout of a model that has made its first attribute only, one of its own.
    static const ZQAttributeLayout* start(const ZQKeyName& first);
    // This layout followed by `names` with their stand-ins (`standIns`, as many); the same
    // layout for every call with the same names and stand-ins. Found by the names and the
    // prototypes themselves rather than by the table that adds them, as a table may be a
    // passing object whose address a later, different table takes (its prototypes stay).
    const ZQAttributeLayout* extended(const std::vector<ZQKeyName>& names,
                                      const std::vector<ZQBaseAttribute*>& standIns) const;

    size_t size() const { return m_names.size(); }
    const ZQKeyName& name(size_t position) const { return m_names[position]; }
    // The stand-in at that position, or null where the model holds its own.
    ZQBaseAttribute* standIn(size_t position) const { return m_standIns[position]; }
    // The first position whose stand-in is `attribute`, or -1.
    int standInPosition(const ZQBaseAttribute* attribute) const;

    // Finds attributes by the key ids of their names under the installed key table.
    class Index {
    public:
        Index(const std::vector<ZQKeyName>& names, uint32_t generation);
        uint32_t generation() const { return m_generation; }
        // The attribute maps known, under this key table, to leave an attribute of the
        // list as its prototype holds it.
        ZQKnownDefaults& knownDefaults() const { return m_knownDefaults; }
        // The position of the attribute whose name has this id, or -1.
        int position(uint64_t id) const {
            if (m_slots.empty()) return -1;
            for (size_t i = hash(id);; i = (i + 1) & m_mask) {
                const Slot& slot = m_slots[i];
                if (slot.position < 0) return -1;
                if (slot.id == id) return slot.position;
            }
        }

    private:
        struct Slot {
            uint64_t id;
            int position;  // -1: free
        };
        size_t hash(uint64_t id) const { return static_cast<size_t>((id * 0x9E3779B97F4A7C15ull) >> 32) & m_mask; }

        std::vector<Slot> m_slots;
        size_t m_mask = 0;
        uint32_t m_generation;
        mutable ZQKnownDefaults m_knownDefaults;
    };
    // The index for the key table installed now.
    const Index& index() const;

private:
    ZQAttributeLayout(std::vector<ZQKeyName> names, std::vector<ZQBaseAttribute*> standIns, size_t added)
        : m_names(std::move(names)), m_standIns(std::move(standIns)), m_added(added) {}
    // Whether this layout's last names and stand-ins, those its parent was extended by, are
    // `names` and `standIns`.
    bool adds(const std::vector<ZQKeyName>& names, const std::vector<ZQBaseAttribute*>& standIns) const;

    std::vector<ZQKeyName> m_names;
    std::vector<ZQBaseAttribute*> m_standIns;
    size_t m_added;  // how many of the names the last extension added
    mutable std::mutex m_mutex;  // guards the adding of extensions and the making of indexes
    // The extensions, newest first; each is published whole and never changes, so readers
    // walk the list without the lock.
    mutable std::atomic<const ZQAttributeLayout*> m_firstExtension{nullptr};
    const ZQAttributeLayout* m_nextSibling = nullptr;
    mutable std::vector<std::unique_ptr<ZQAttributeLayout>> m_extensions;  // owns them
    mutable std::atomic<const Index*> m_index{nullptr};
    // Every index made stays, as a reader on another thread may still hold an older one.
    mutable std::vector<std::unique_ptr<Index>> m_indexes;
};
