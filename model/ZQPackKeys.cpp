#include "model/ZQPackKeys.h"

#include <stdexcept>

#include "common/ZQLog.h"

namespace {

struct FixedKey {
    const char* name;
    int id;
};

// Ids that data files use for these names even when a game's key table lacks them: the
// general settings are read once before the key table is installed, through these alone.
constexpr FixedKey kFixedKeys[] = {{"id", 42}, {"Class Name", 33}, {"value", 10}, {"User ID", 50}};

}  // namespace

ZQPackKeys& ZQPackKeys::getInstance() {
    static ZQPackKeys instance;
    return instance;
}

int ZQPackKeys::keyFor(const std::string& name) const {
    auto it = m_nameToId.find(name);
    if (it == m_nameToId.end()) {
        zqLog("A key is not present: %s", name.c_str());
        throw std::runtime_error("A key is not present");
    }
    return it->second;
}

int ZQPackKeys::lookup(const std::string& name) const {
    auto it = m_nameToId.find(name);
    if (it != m_nameToId.end()) return it->second;
    for (const FixedKey& fixed : kFixedKeys) {
        if (name == fixed.name && m_idToName.count(fixed.id) == 0) return fixed.id;
    }
    return -1;
}

const std::string& ZQPackKeys::nameFor(int id) const {
    auto it = m_idToName.find(id);
    if (it == m_idToName.end()) throw std::out_of_range("ZQPackKeys::nameFor - unknown key id");
    return it->second;
}

void ZQPackKeys::install(const NameToId& table) {
    if (&table != &m_nameToId) m_nameToId = table;
    m_idToName.clear();
    for (const auto& [name, id] : m_nameToId) m_idToName[id] = name;
    s_generation.fetch_add(1, std::memory_order_release);
}
