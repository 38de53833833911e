#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class ZQModel;

// The registered models by id. Ids are given out by one counter and loaded games number
// their models from 1 up, so nearly every id is small and they lie close together: those
// are kept in a list indexed by the id, where a lookup is one read. An id far beyond the
// number of models (or below zero) goes to a hash map instead, so that one large id
// cannot make the list large.
class ZQModelRegistry {
public:
    // The model registered under the id, or null.
    const std::shared_ptr<ZQModel>* find(int id) const {
        if (id >= 0 && static_cast<size_t>(id) < m_dense.size()) {
            const std::shared_ptr<ZQModel>& model = m_dense[static_cast<size_t>(id)];
            return model ? &model : nullptr;
        }
        if (m_sparse.empty()) return nullptr;
        const auto it = m_sparse.find(id);
        return it == m_sparse.end() ? nullptr : &it->second;
    }
    bool contains(int id) const { return find(id) != nullptr; }
    // Registers the model under the id; false, changing nothing, when the id is taken.
    bool insert(int id, const std::shared_ptr<ZQModel>& model);
    void erase(int id);
    size_t size() const { return m_size; }
    // Room for the ids below `ids` before their models come: a load that knows the highest
    // id of its game makes the list once instead of regrowing it as the models arrive. Only
    // the room is taken (its pages come as ids fill it), and a hint beyond kMostExpectedIds
    // is taken as that, as it comes from data.
    void expectIds(size_t ids);
    static constexpr size_t kMostExpectedIds = size_t{1} << 22;

    void swap(ZQModelRegistry& other) noexcept {
        m_dense.swap(other.m_dense);
        m_sparse.swap(other.m_sparse);
        std::swap(m_size, other.m_size);
    }

private:
    // Whether the list should grow to hold this id: it stays within a few times the
    // number of models (and a small floor), so that it costs what the models do.
    bool fitsDense(size_t id) const;
    void growDense(size_t id);

    std::vector<std::shared_ptr<ZQModel>> m_dense;
    std::unordered_map<int, std::shared_ptr<ZQModel>> m_sparse;
    size_t m_size = 0;
};
