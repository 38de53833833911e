#pragma once

#include <algorithm>
#include <memory>
#include <vector>

// A list that most of its owners never fill (an attribute's links, a model's children,
// parents or observers): one pointer while empty, a vector of its own once something is
// added.
template <class T>
class ZQSparseList {
public:
    using Vector = std::vector<T>;

    ZQSparseList() = default;
    ZQSparseList(const ZQSparseList& other) : m_items(other.empty() ? nullptr : std::make_unique<Vector>(*other.m_items)) {}
    ZQSparseList& operator=(const ZQSparseList& other) {
        if (this != &other) m_items = other.empty() ? nullptr : std::make_unique<Vector>(*other.m_items);
        return *this;
    }

    const Vector& items() const { return m_items ? *m_items : none(); }
    // The vector to change, made when there is none.
    Vector& mutableItems() {
        if (!m_items) m_items = std::make_unique<Vector>();
        return *m_items;
    }
    bool empty() const { return !m_items || m_items->empty(); }
    bool contains(const T& item) const {
        const Vector& all = items();
        return std::find(all.begin(), all.end(), item) != all.end();
    }
    void push_back(const T& item) { mutableItems().push_back(item); }
    // Removes the first entry equal to the item; false when there is none.
    bool erase(const T& item) {
        if (!m_items) return false;
        auto it = std::find(m_items->begin(), m_items->end(), item);
        if (it == m_items->end()) return false;
        m_items->erase(it);
        return true;
    }
    // Takes every entry out, leaving the list empty.
    Vector take() {
        Vector all;
        if (m_items) all.swap(*m_items);
        m_items.reset();
        return all;
    }

private:
    static const Vector& none() {
        static const Vector empty;
        return empty;
    }

    std::unique_ptr<Vector> m_items;
};
