#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/ZQModel.h"

// A model that keeps a list of those of its children that pass a class test, in the
// order in which they were added (not the child order): an atlas's sprites, a
// container's frames, an animation's objects. The child notifications keep it current;
// it is not packed, since loading adds the children again one by one, and a copy starts
// with an empty list that its own children fill.
template <class T>
class ZQChildTrackingModel : public ZQModel {
public:
    using Test = bool (*)(const ZQModel&);

    ZQChildTrackingModel(const std::string& name, Test test) : ZQModel(name), m_test(test) {}
    ZQChildTrackingModel(const ZQChildTrackingModel& source) : ZQModel(source), m_test(source.m_test) {}

    void notifyChildAdded(const std::shared_ptr<ZQModel>& child) override {
        ZQModel::notifyChildAdded(child);
        if (child && m_test(*child)) m_tracked.push_back(std::static_pointer_cast<T>(child));
    }
    // Drops the first entry that is the same model; later entries move up.
    void notifyChildRemoved(const std::shared_ptr<ZQModel>& child) override {
        ZQModel::notifyChildRemoved(child);
        auto it = std::find(m_tracked.begin(), m_tracked.end(), child);
        if (it != m_tracked.end()) m_tracked.erase(it);
    }
    void notifyChildChanged(int value) override {
        ZQModel::notifyChildChanged(value);
        m_tracked.clear();
    }

protected:
    const std::vector<std::shared_ptr<T>>& trackedChildren() const { return m_tracked; }
    // Empties the list and hands over what it held.
    std::vector<std::shared_ptr<T>> takeTrackedChildren() {
        std::vector<std::shared_ptr<T>> taken;
        taken.swap(m_tracked);
        return taken;
    }

private:
    Test m_test;
    std::vector<std::shared_ptr<T>> m_tracked;
};

// The class test of models that are exactly of class T (subclasses do not pass).
template <class T>
bool zqIsExactly(const ZQModel& model) {
    return model.classId() == T::staticClassId();
}
