#pragma once

#include <msgpack.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

class ZQAnimationCurve;
using ZQAnimationMap = std::map<int, std::unique_ptr<ZQAnimationCurve>>;
using ZQStringMap = std::unordered_map<std::string, std::string>;

// One packed map being written or read: integer key ids (through ZQPackKeys) to packed
// values. A writing context copies everything it is given into its zone, so a written
// tree stays valid while the zone lives; a reading context only points into the zone of
// the unpacked buffer and never copies.
class ZQPackContext {
public:
    // Maps in game data are small (a few keys per attribute, a few dozen per model), so
    // the entries are a flat list: cheaper to build and search than a hash map.
    using Entries = std::vector<std::pair<int, msgpack_object>>;

    explicit ZQPackContext(msgpack_zone* zone);  // writing
    ZQPackContext();                             // reading

    // Throws std::logic_error "Zone not set" for a reading context.
    msgpack_zone* zone() const;
    bool empty() const { return m_entries.empty(); }
    const Entries& entries() const { return m_entries; }

    // The whole context as one map object, copied deep into `zone`.
    msgpack_object toObject(msgpack_zone* zone) const;

    // Fills a reading context from a map object whose keys are positive integers
    // (else msgpack::type_error); the first value of a repeated key stays.
    void readMap(const msgpack_object& map);

    // Writes. Each throws "Zone not set" without a zone and "A key is not present" for a
    // name the key table lacks; the first value put under a key stays.
    void putInt(const std::string& name, int value);
    void putUInt(const std::string& name, unsigned value);
    void putFloat(const std::string& name, float value);
    void putDouble(const std::string& name, double value);
    void putBool(const std::string& name, bool value);
    void putString(const std::string& name, const std::string& value);
    void putVec2(const std::string& name, const cocos2d::Vec2& value);
    void putVec3(const std::string& name, const cocos2d::Vec3& value);
    void putFloats(const std::string& name, const float* values, unsigned count);
    void putStringMap(const std::string& name, const ZQStringMap& value);
    void putMap(const std::string& name, const ZQPackContext& map);
    void putAnimations(const std::string& name, const ZQAnimationMap& animations);
    // Any value; copied deep into this context's zone.
    void putObject(const std::string& name, const msgpack_object& value);

    // Reads. Each returns false, leaving the destination alone, when the name has no id
    // or the map holds no entry under it; a value of an unaccepted type throws
    // msgpack::type_error.
    bool getInt(const std::string& name, int& out) const;
    bool getUInt(const std::string& name, unsigned& out) const;
    bool getFloat(const std::string& name, float& out) const;
    bool getDouble(const std::string& name, double& out) const;
    bool getBool(const std::string& name, bool& out) const;
    bool getString(const std::string& name, std::string& out) const;
    bool getVec2(const std::string& name, cocos2d::Vec2& out) const;
    bool getVec3(const std::string& name, cocos2d::Vec3& out) const;
    // Exactly `count` numbers.
    bool getFloats(const std::string& name, float* out, unsigned count) const;
    bool getStringMap(const std::string& name, ZQStringMap& out) const;
    bool getMap(const std::string& name, ZQPackContext& out) const;
    bool getAnimations(const std::string& name, ZQAnimationMap& animations) const;

    // The raw value under a name, or null.
    const msgpack_object* find(const std::string& name) const;
    const msgpack_object* findId(int id) const;

private:
    void insert(const std::string& name, const msgpack_object& value);
    // Adds the entry unless the key is present: the first value of a key stays.
    void emplace(int id, const msgpack_object& value);

    Entries m_entries;
    msgpack_zone* m_zone = nullptr;
};
