#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "model/ZQModel.h"

// The children of a model that are of class T, in the order in which they were added (not
// the child order), kept beside the model's other lists: a screen's objects, a world's
// level sections, a particle system's emitters. The owner feeds it from its child
// notifications; it is never packed, and a copy starts empty, since the copied children
// are added again one by one. `Exact` chooses the exact class test over the kind test.
template <class T, bool Exact>
class ZQChildList {
public:
    using List = std::vector<std::shared_ptr<T>>;

    ZQChildList() = default;
    // A copy starts empty: the copied model's own children fill it.
    ZQChildList(const ZQChildList&) {}
    ZQChildList& operator=(const ZQChildList&) = delete;

    static bool accepts(const ZQModel& model) {
        return Exact ? model.classId() == T::staticClassId() : model.isKindOf(T::staticClassId());
    }
    // Appends the child when it passes the class test; true when it was appended.
    bool added(const std::shared_ptr<ZQModel>& child) {
        if (!child || !accepts(*child)) return false;
        m_items.push_back(std::static_pointer_cast<T>(child));
        return true;
    }
    // Drops the first entry that is the child; later entries keep their order.
    bool removed(const std::shared_ptr<ZQModel>& child) {
        auto it = std::find(m_items.begin(), m_items.end(), child);
        if (it == m_items.end()) return false;
        m_items.erase(it);
        return true;
    }
    void clear() { m_items.clear(); }

    const List& items() const { return m_items; }
    // The entry at the index, or empty past the end.
    std::shared_ptr<T> at(size_t index) const { return index < m_items.size() ? m_items[index] : nullptr; }

private:
    List m_items;
};
