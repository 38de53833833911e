#pragma once

#include <msgpack.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

class ZQBaseAttribute;
class ZQKnownPackedMaps;

// Per position of an attribute list, one packed attribute map known to leave the attribute
// exactly as its class's prototype holds it: a model that reads that very map again keeps
// the prototype rather than an attribute of its own, without reading the map. A map is
// learned the first time reading it into a copy of the prototype changed nothing, and
// holds for the prototype it was learned on and under the key table installed then (the
// owner, a layout's index, lives for one key table). Maps are matched pair for pair, type
// for type, numbers bit for bit. Where the packed bytes of both maps are known, the same
// bytes answer at once: a model's defaults are most of its maps, and walking each of them
// cost more than reading the rest of the model. A map learned with its bytes is also made
// known to readers by its key (ZQKnownPackedMaps), so that they need not unpack it again.
class ZQKnownDefaults {
public:
    // One key id per position (-1 for a name the key table lacks); `byKey` receives the
    // maps learned with their bytes, or is null.
    ZQKnownDefaults(std::vector<int> keyIds, ZQKnownPackedMaps* byKey);
    ~ZQKnownDefaults();
    ZQKnownDefaults(const ZQKnownDefaults&) = delete;
    ZQKnownDefaults& operator=(const ZQKnownDefaults&) = delete;

    // Whether `map` is the one learned for the position, on this prototype. `packed`, when
    // not empty, holds the map's packed bytes.
    bool holds(size_t position, const ZQBaseAttribute* prototype, const msgpack_object& map,
               std::string_view packed = {}) const;
    // Learns `map` for the position (a copy of it, and of its packed bytes when given),
    // unless one is learned there already; true when this one was.
    bool learn(size_t position, const ZQBaseAttribute* prototype, const msgpack_object& map,
               std::string_view packed = {});

private:
    struct Known;

    const size_t m_positions;
    const std::vector<int> m_keyIds;
    ZQKnownPackedMaps* const m_byKey;
    std::unique_ptr<std::atomic<const Known*>[]> m_known;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Known>> m_records;
};

namespace zqpack {
// The same packed value: same types, same pairs in the same order, numbers bit for bit.
bool sameObject(const msgpack_object& a, const msgpack_object& b);
}  // namespace zqpack
