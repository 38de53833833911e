#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A table of text pairs (the SDK descriptions' field and argument maps, a fixture's table),
// kept as one list sorted by key. Tables hold a handful of pairs and are read far more
// often than changed, and a game holds one per model of some classes: a hash table would
// cost a bucket array and a node per pair for each of them. Of pairs added under one key
// the first stays, as with the standard maps' insertion.
class ZQStringMap {
public:
    using value_type = std::pair<std::string, std::string>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = std::vector<value_type>::iterator;

    ZQStringMap() = default;
    ZQStringMap(std::initializer_list<value_type> pairs) {
        m_pairs.reserve(pairs.size());
        for (const value_type& pair : pairs) emplace(pair.first, pair.second);
    }

    const_iterator begin() const { return m_pairs.begin(); }
    const_iterator end() const { return m_pairs.end(); }
    size_t size() const { return m_pairs.size(); }
    bool empty() const { return m_pairs.empty(); }
    void reserve(size_t count) { m_pairs.reserve(count); }
    void clear() { m_pairs.clear(); }
    void swap(ZQStringMap& other) noexcept { m_pairs.swap(other.m_pairs); }

    const_iterator find(const std::string& key) const {
        const auto it = lowerBound(key);
        return it != m_pairs.end() && it->first == key ? const_iterator(it) : m_pairs.end();
    }
    size_t count(const std::string& key) const { return find(key) == end() ? 0 : 1; }
    const std::string& at(const std::string& key) const {
        const auto it = find(key);
        if (it == end()) throw std::out_of_range("ZQStringMap::at - no such key");
        return it->second;
    }
    std::string& operator[](const std::string& key) {
        auto it = lowerBound(key);
        if (it == m_pairs.end() || it->first != key) it = m_pairs.insert(it, value_type(key, std::string()));
        return it->second;
    }
    // Adds the pair unless the key is there already; true when it was added.
    bool emplace(std::string key, std::string value) {
        auto it = lowerBound(key);
        if (it != m_pairs.end() && it->first == key) return false;
        m_pairs.insert(it, value_type(std::move(key), std::move(value)));
        return true;
    }
    size_t erase(const std::string& key) {
        auto it = lowerBound(key);
        if (it == m_pairs.end() || it->first != key) return 0;
        m_pairs.erase(it);
        return 1;
    }

    bool operator==(const ZQStringMap& other) const { return m_pairs == other.m_pairs; }
    bool operator!=(const ZQStringMap& other) const { return !(*this == other); }

private:
    std::vector<value_type>::iterator lowerBound(const std::string& key) {
        return std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
                                [](const value_type& pair, const std::string& k) { return pair.first < k; });
    }
    std::vector<value_type>::const_iterator lowerBound(const std::string& key) const {
        return const_cast<ZQStringMap*>(this)->lowerBound(key);
    }

    std::vector<value_type> m_pairs;
};
