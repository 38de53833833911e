#pragma once

#include <msgpack.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "model/ZQKeyName.h"
#include "model/ZQStringMap.h"

class ZQAnimationCurve;
using ZQAnimationMap = std::map<int, std::unique_ptr<ZQAnimationCurve>>;

// One packed map being written or read: integer key ids (through ZQPackKeys) to packed
// values. A writing context copies everything it is given into its zone, so a written
// tree stays valid while the zone lives. A reading context is a view of the map's pairs in
// the unpacked buffer: it copies nothing, allocates nothing, and finds a key by walking the
// pairs (the first pair of a repeated key counts). Keys are key names (ZQKeyName, whose
// ids are cached) or texts.
class ZQPackContext {
public:
    // Maps in game data are small (a few keys per attribute, a few dozen per model), so
    // the entries are a flat list: cheaper to build and search than a hash map.
    using Entries = std::vector<std::pair<int, msgpack_object>>;

    explicit ZQPackContext(msgpack_zone* zone);  // writing
    ZQPackContext();                             // reading

    // Throws std::logic_error "Zone not set" for a reading context.
    msgpack_zone* zone() const;
    bool empty() const { return m_entries.empty() && m_pairCount == 0; }
    // Every key once, with its first value, in the map's order.
    Entries entries() const;

    // The whole context as one map object, copied deep into `zone`.
    msgpack_object toObject(msgpack_zone* zone) const;

    // Fills a reading context from a map object whose keys are positive integers up to
    // 4294967295 (else msgpack::type_error); the first value of a repeated key stays. An
    // empty context becomes a view of the map.
    void readMap(const msgpack_object& map);

    // Writes. Each throws "Zone not set" without a zone and "A key is not present" for a
    // name the key table lacks; the first value put under a key stays.
    void putInt(ZQKeyRef name, int value);
    void putUInt(ZQKeyRef name, unsigned value);
    void putFloat(ZQKeyRef name, float value);
    void putDouble(ZQKeyRef name, double value);
    void putBool(ZQKeyRef name, bool value);
    void putString(ZQKeyRef name, const std::string& value);
    void putVec2(ZQKeyRef name, const cocos2d::Vec2& value);
    void putVec3(ZQKeyRef name, const cocos2d::Vec3& value);
    void putFloats(ZQKeyRef name, const float* values, unsigned count);
    void putStringMap(ZQKeyRef name, const ZQStringMap& value);
    void putMap(ZQKeyRef name, const ZQPackContext& map);
    void putAnimations(ZQKeyRef name, const ZQAnimationMap& animations);
    // Any value; copied deep into this context's zone.
    void putObject(ZQKeyRef name, const msgpack_object& value);

    // Reads. Each returns false, leaving the destination alone, when the name has no id
    // or the map holds no entry under it; a value of an unaccepted type throws
    // msgpack::type_error.
    bool getInt(ZQKeyRef name, int& out) const;
    bool getUInt(ZQKeyRef name, unsigned& out) const;
    bool getFloat(ZQKeyRef name, float& out) const;
    bool getDouble(ZQKeyRef name, double& out) const;
    bool getBool(ZQKeyRef name, bool& out) const;
    bool getString(ZQKeyRef name, std::string& out) const;
    bool getVec2(ZQKeyRef name, cocos2d::Vec2& out) const;
    bool getVec3(ZQKeyRef name, cocos2d::Vec3& out) const;
    // Exactly `count` numbers.
    bool getFloats(ZQKeyRef name, float* out, unsigned count) const;
    bool getStringMap(ZQKeyRef name, ZQStringMap& out) const;
    // A map of texts to texts (else msgpack::type_error), stored into `out` once read whole.
    static void readStringMap(const msgpack_object& value, ZQStringMap& out);
    bool getMap(ZQKeyRef name, ZQPackContext& out) const;
    bool getAnimations(ZQKeyRef name, ZQAnimationMap& animations) const;

    // Every pair in the map's order, repeated keys included: visit(id, value).
    template <class Visit>
    void forEachPair(Visit visit) const {
        for (uint32_t i = 0; i < m_pairCount; ++i) visit(m_pairs[i].key.via.u64, m_pairs[i].val);
        for (const auto& [id, value] : m_entries) visit(static_cast<uint64_t>(static_cast<unsigned>(id)), value);
    }

    // The first value under each of several keys, found in one walk over the pairs; null
    // where the map holds none. What an attribute reads from its small map, at once.
    template <size_t N>
    std::array<const msgpack_object*, N> findAll(const std::array<const ZQKeyName*, N>& keys) const {
        uint64_t ids[N];
        for (size_t i = 0; i < N; ++i) ids[i] = static_cast<uint64_t>(static_cast<int64_t>(keys[i]->id()));
        std::array<const msgpack_object*, N> found{};
        forEachPair([&](uint64_t key, const msgpack_object& value) {
            for (size_t i = 0; i < N; ++i) {
                if (key != ids[i]) continue;
                if (!found[i]) found[i] = &value;
                return;
            }
        });
        return found;
    }

    // The raw value under a name, or null.
    const msgpack_object* find(ZQKeyRef name) const { return findId(name.readId()); }
    const msgpack_object* findId(int id) const;

    // A view of the map that a packed reader read last may be given where the values of
    // its pairs lie in the bytes (ZQPackedReader::valueBytes()); packedBytes() answers them.
    void setValueBytes(const std::string_view* valueBytes) { m_valueBytes = m_pairs ? valueBytes : nullptr; }
    // The packed bytes of `value` when it is one of the viewed pairs' values and they are
    // known; empty otherwise.
    std::string_view packedBytes(const msgpack_object& value) const {
        if (!m_valueBytes) return {};
        // Which pair's value it is, if any, by its address.
        const uintptr_t first = reinterpret_cast<uintptr_t>(&m_pairs[0].val);
        const uintptr_t at = reinterpret_cast<uintptr_t>(&value);
        const uintptr_t index = (at - first) / sizeof(msgpack_object_kv);
        return at >= first && index < m_pairCount && &m_pairs[index].val == &value ? m_valueBytes[index]
                                                                                    : std::string_view();
    }

private:
    void insert(ZQKeyRef name, const msgpack_object& value);
    // Adds the entry unless the key is present: the first value of a key stays.
    void emplace(int id, const msgpack_object& value);
    // Turns a view into entries of its own, so that more can be added.
    void takeOverView();

    Entries m_entries;
    const msgpack_object_kv* m_pairs = nullptr;  // a reading view: the map's pairs
    uint32_t m_pairCount = 0;
    const std::string_view* m_valueBytes = nullptr;  // of the view's pairs, when known
    msgpack_zone* m_zone = nullptr;
};
