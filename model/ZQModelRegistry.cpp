#include "model/ZQModelRegistry.h"

#include <algorithm>

namespace {

// Ids below this always go to the list, whatever the number of models.
constexpr size_t kDenseFloor = 1024;
// The list may reach this many times the number of models.
constexpr size_t kDenseSpread = 4;

}  // namespace

bool ZQModelRegistry::fitsDense(size_t id) const {
    return id < std::max({kDenseFloor, kDenseSpread * (m_size + 1), m_dense.capacity()});
}

void ZQModelRegistry::expectIds(size_t ids) {
    // Taken while the list is still small only: the first hint of a load comes with the
    // general settings, which are read first and name the game's highest id; later ones
    // count the models made as well, and following each would move the list every time.
    if (m_dense.capacity() > kDenseFloor) return;
    m_dense.reserve(std::min(ids, kMostExpectedIds));
}

void ZQModelRegistry::growDense(size_t id) {
    size_t size = std::max({id + 1, 2 * m_dense.size(), kDenseFloor});
    // Within the room expected, the list grows no further than it must: the room is
    // already there, and its pages are touched only as far as the list reaches.
    if (id < m_dense.capacity()) size = std::min(size, m_dense.capacity());
    m_dense.resize(size);
    if (m_sparse.empty()) return;
    // Models kept aside under ids that the list now covers move into it.
    for (auto it = m_sparse.begin(); it != m_sparse.end();) {
        if (it->first >= 0 && static_cast<size_t>(it->first) < m_dense.size()) {
            m_dense[static_cast<size_t>(it->first)] = std::move(it->second);
            it = m_sparse.erase(it);
        } else {
            ++it;
        }
    }
}

bool ZQModelRegistry::insert(int id, const std::shared_ptr<ZQModel>& model) {
    if (id >= 0) {
        const size_t index = static_cast<size_t>(id);
        if (index >= m_dense.size() && fitsDense(index)) growDense(index);
        if (index < m_dense.size()) {
            if (m_dense[index]) return false;
            m_dense[index] = model;
            ++m_size;
            return true;
        }
    }
    if (!m_sparse.emplace(id, model).second) return false;
    ++m_size;
    return true;
}

void ZQModelRegistry::erase(int id) {
    if (id >= 0 && static_cast<size_t>(id) < m_dense.size()) {
        std::shared_ptr<ZQModel>& model = m_dense[static_cast<size_t>(id)];
        if (!model) return;
        // Out of the registry before the last reference may go.
        std::shared_ptr<ZQModel> leaving = std::move(model);
        model.reset();
        --m_size;
        return;
    }
    const auto it = m_sparse.find(id);
    if (it == m_sparse.end()) return;
    std::shared_ptr<ZQModel> leaving = std::move(it->second);
    m_sparse.erase(it);
    --m_size;
}
