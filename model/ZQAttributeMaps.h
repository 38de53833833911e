#pragma once

#include <msgpack.h>

#include <cstddef>
#include <vector>

class ZQAttributeLayout;
class ZQBaseAttribute;
class ZQModel;
class ZQPackContext;

// The nested maps that a model's packed map holds for its attributes, each found under
// its attribute's name, in one walk over the map's pairs rather than one search per
// attribute: what each attribute then reads, in the model's attribute order. Of a key that
// occurs twice the first value counts; attributes without a map are left out.
class ZQAttributeMaps {
public:
    struct Entry {
        size_t index;  // the attribute's position in the list
        const msgpack_object* map;
    };

    // `layout`, when the model has one, names the attributes by key id at once.
    ZQAttributeMaps(const ZQPackContext& context, const ZQModel& model, const ZQAttributeLayout* layout);
    ZQAttributeMaps(const ZQAttributeMaps&) = delete;
    ZQAttributeMaps& operator=(const ZQAttributeMaps&) = delete;

    const Entry* begin() const { return m_data; }
    const Entry* end() const { return m_data + m_size; }

private:
    void add(size_t index, const msgpack_object* map);

    // Room for the usual number of attributes without an allocation.
    static constexpr size_t kInline = 64;
    Entry m_inline[kInline];
    std::vector<Entry> m_heap;
    Entry* m_data = m_inline;
    size_t m_size = 0;
};
