#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>

// The process-wide two-way table between key names (attribute display names and fixed
// keys such as "overridden") and the small integer ids that every packed map uses.
// Installed from the game's key table file; empty until then.
class ZQPackKeys {
public:
    using NameToId = std::unordered_map<std::string, int>;

    static ZQPackKeys& getInstance();

    // The id of a name for writing. A name the table lacks is logged and throws
    // std::runtime_error "A key is not present": nothing is written under unknown names.
    int keyFor(const std::string& name) const;

    // The id of a name for reading, or -1. "id", "Class Name", "value" and "User ID"
    // fall back to 42, 33, 10 and 50 when the table lacks them and those ids are free.
    int lookup(const std::string& name) const;

    // The name of an id; throws std::out_of_range when no name holds it.
    const std::string& nameFor(int id) const;
    bool hasId(int id) const { return m_idToName.count(id) != 0; }

    void install(const NameToId& table);
    const NameToId& table() const { return m_nameToId; }
    // Counts the installs: an id looked up under one generation holds until the next.
    static uint32_t generation() { return s_generation.load(std::memory_order_acquire); }

private:
    ZQPackKeys() = default;

    NameToId m_nameToId;
    std::unordered_map<int, std::string> m_idToName;
    inline static std::atomic<uint32_t> s_generation{1};
};
