/*
 * Builds and reads one msgpack map keyed by integer ids. For reading, readMap points an empty
 * context without a zone at the map's own pairs, findId scans them, and the typed getters convert
 * what it finds. For writing, the put methods build values in the zone and hand them to emplace,
 * and toObject turns the result into a map object. A context holds either a view or its own
 * entries, never both: takeOverView converts the one into the other before anything is added.
 */
#include "model/ZQPackContext.h"

#include <stdexcept>
#include <unordered_set>

#include "model/ZQAnimationCurve.h"
#include "model/ZQPackKeyNames.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"

ZQPackContext::ZQPackContext(msgpack_zone* zone) : m_zone(zone) {}

ZQPackContext::ZQPackContext() = default;

msgpack_zone* ZQPackContext::zone() const {
    if (!m_zone) throw std::logic_error("Zone not set");
    return m_zone;
}

ZQPackContext::Entries ZQPackContext::entries() const {
    if (!m_pairs) return m_entries;
    Entries entries;
    for (uint32_t i = 0; i < m_pairCount; ++i) {
        const int id = static_cast<int>(m_pairs[i].key.via.u64);
        // findId stops at the first pair with the id, so the address test keeps that pair alone:
        // with keys 5, 7, 5 the third pair finds the first one's value and is skipped.
        if (findId(id) == &m_pairs[i].val) entries.emplace_back(id, m_pairs[i].val);
    }
    return entries;
}

msgpack_object ZQPackContext::toObject(msgpack_zone* zone) const {
    // The map is sized from this list and not from m_pairCount, which counts repeated keys and
    // would leave slots unfilled.
    const Entries all = entries();
    msgpack_object map = zqpack::makeMap(zone, static_cast<uint32_t>(all.size()));
    uint32_t i = 0;
    for (const auto& [id, value] : all) {
        map.via.map.ptr[i].key = zqpack::makeUInt(static_cast<uint32_t>(id));
        map.via.map.ptr[i].val = zqpack::copyInto(zone, value);
        ++i;
    }
    return map;
}

void ZQPackContext::takeOverView() {
    if (!m_pairs) return;
    // Must run while m_pairs is still set, as entries() reads the view. The copies are shallow:
    // strings and nested values still point into the viewed map's memory, which has to outlive
    // this context.
    m_entries = entries();
    m_pairs = nullptr;
    m_pairCount = 0;
    m_valueBytes = nullptr;
}

void ZQPackContext::emplace(int id, const msgpack_object& value) {
    takeOverView();
    for (const auto& entry : m_entries)
        if (entry.first == id) return;
    m_entries.emplace_back(id, value);
}

void ZQPackContext::readMap(const msgpack_object& object) {
    // The keys are checked before anything changes, so a rejected map leaves the context as it
    // was.
    const msgpack_object_map& map = zqpack::asIntKeyedMap(object);
    // A context with a zone never becomes a view; it takes the pairs as entries of its own.
    if (empty() && !m_zone) {
        m_pairs = map.ptr;
        m_pairCount = map.size;
        m_valueBytes = nullptr;
        return;
    }
    takeOverView();
    m_entries.reserve(m_entries.size() + map.size);
    // The set starts out knowing no ids, so this path is right only while there are no entries
    // yet. A map of 65 pairs comes here; one of 64 goes through emplace, which scans.
    if (m_entries.empty() && map.size > 64) {
        // A large map from data: drop repeated keys through a set rather than by scanning.
        std::unordered_set<int> seen;
        for (uint32_t i = 0; i < map.size; ++i) {
            int id = static_cast<int>(map.ptr[i].key.via.u64);
            if (seen.insert(id).second) m_entries.emplace_back(id, map.ptr[i].val);
        }
        return;
    }
    for (uint32_t i = 0; i < map.size; ++i) emplace(static_cast<int>(map.ptr[i].key.via.u64), map.ptr[i].val);
}

void ZQPackContext::insert(ZQKeyRef name, const msgpack_object& value) {
    emplace(name.writeId(), value);
}

void ZQPackContext::putInt(ZQKeyRef name, int value) {
    // Called for its exception alone: a number needs no zone memory, so without this a reading
    // context would accept the write.
    zone();
    insert(name, zqpack::makeInt(value));
}

void ZQPackContext::putUInt(ZQKeyRef name, unsigned value) {
    zone();
    insert(name, zqpack::makeUInt(value));
}

void ZQPackContext::putFloat(ZQKeyRef name, float value) {
    zone();
    insert(name, zqpack::makeFloat(value));
}

void ZQPackContext::putDouble(ZQKeyRef name, double value) {
    zone();
    insert(name, zqpack::makeDouble(value));
}

void ZQPackContext::putBool(ZQKeyRef name, bool value) {
    zone();
    insert(name, zqpack::makeBool(value));
}

void ZQPackContext::putString(ZQKeyRef name, const std::string& value) {
    msgpack_zone* z = zone();
    // The id is resolved before the value is built, so a name missing from the key table throws
    // before the string is made.
    int id = name.writeId();
    emplace(id, zqpack::makeString(z, value));
}

void ZQPackContext::putFloats(ZQKeyRef name, const float* values, unsigned count) {
    msgpack_zone* z = zone();
    int id = name.writeId();
    emplace(id, zqpack::makeFloatArray(z, values, count));
}

void ZQPackContext::putVec2(ZQKeyRef name, const cocos2d::Vec2& value) {
    const float values[2] = {value.x, value.y};
    putFloats(name, values, 2);
}

void ZQPackContext::putVec3(ZQKeyRef name, const cocos2d::Vec3& value) {
    const float values[3] = {value.x, value.y, value.z};
    putFloats(name, values, 3);
}

void ZQPackContext::putStringMap(ZQKeyRef name, const ZQStringMap& value) {
    msgpack_zone* z = zone();
    int id = name.writeId();
    msgpack_object map = zqpack::makeMap(z, static_cast<uint32_t>(value.size()));
    uint32_t i = 0;
    for (const auto& [key, text] : value) {
        map.via.map.ptr[i].key = zqpack::makeString(z, key);
        map.via.map.ptr[i].val = zqpack::makeString(z, text);
        ++i;
    }
    emplace(id, map);
}

void ZQPackContext::putMap(ZQKeyRef name, const ZQPackContext& map) {
    msgpack_zone* z = zone();
    int id = name.writeId();
    // toObject copies deep into this zone, so the given map may be a view or belong to another
    // zone.
    emplace(id, map.toObject(z));
}

void ZQPackContext::putObject(ZQKeyRef name, const msgpack_object& value) {
    msgpack_zone* z = zone();
    int id = name.writeId();
    emplace(id, zqpack::copyInto(z, value));
}

void ZQPackContext::putAnimations(ZQKeyRef name, const ZQAnimationMap& animations) {
    msgpack_zone* z = zone();
    int id = name.writeId();
    // The array's size is fixed when it is made, so null curves are left out of the count first:
    // three entries with one null give an array of 2.
    uint32_t count = 0;
    for (const auto& entry : animations)
        if (entry.second) ++count;
    msgpack_object array = zqpack::makeArray(z, count);
    uint32_t i = 0;
    for (const auto& [animationId, curve] : animations) {
        if (!curve) continue;
        ZQPackContext element(z);
        element.putInt(zqkey::state(), animationId);
        ZQPackContext curveMap(z);
        curve->packAttributes(curveMap);
        element.putMap(zqkey::animation(), curveMap);
        // The element and its curve map are temporaries, but their packed data lies in the zone
        // and outlives them.
        array.via.array.ptr[i++] = element.toObject(z);
    }
    emplace(id, array);
}

const msgpack_object* ZQPackContext::findId(int id) const {
    // A negative id matches nothing, which is how a name without an id reads as absent.
    if (id < 0) return nullptr;
    const uint64_t key = static_cast<uint64_t>(id);
    for (uint32_t i = 0; i < m_pairCount; ++i)
        if (m_pairs[i].key.via.u64 == key) return &m_pairs[i].val;
    // A pointer into m_entries holds until the next emplace, which may reallocate the list.
    for (const auto& entry : m_entries)
        if (entry.first == id) return &entry.second;
    return nullptr;
}

bool ZQPackContext::getInt(ZQKeyRef name, int& out) const {
    const msgpack_object* value = find(name);
    if (!value) return false;
    // Assigned after the conversion, so a value of the wrong type throws with the destination
    // unchanged.
    out = zqpack::asInt(*value);
    return true;
}

bool ZQPackContext::getUInt(ZQKeyRef name, unsigned& out) const {
    const msgpack_object* value = find(name);
    if (!value) return false;
    out = zqpack::asUInt(*value);
    return true;
}

bool ZQPackContext::getFloat(ZQKeyRef name, float& out) const {
    const msgpack_object* value = find(name);
    if (!value) return false;
    out = zqpack::asFloat(*value);
    return true;
}

bool ZQPackContext::getDouble(ZQKeyRef name, double& out) const {
    const msgpack_object* value = find(name);
    if (!value) return false;
    out = zqpack::asDouble(*value);
    return true;
}

bool ZQPackContext::getBool(ZQKeyRef name, bool& out) const {
    const msgpack_object* value = find(name);
    if (!value) return false;
    out = zqpack::asBool(*value);
    return true;
}

bool ZQPackContext::getString(ZQKeyRef name, std::string& out) const {
    const msgpack_object* value = find(name);
    if (!value) return false;
    zqpack::assignString(*value, out);
    return true;
}

bool ZQPackContext::getFloats(ZQKeyRef name, float* out, unsigned count) const {
    const msgpack_object* value = find(name);
    if (!value) return false;
    zqpack::readFloats(*value, out, count);
    return true;
}

bool ZQPackContext::getVec2(ZQKeyRef name, cocos2d::Vec2& out) const {
    // Read into a local array first, so that a throw halfway cannot leave the vector partly
    // written.
    float values[2];
    if (!getFloats(name, values, 2)) return false;
    out = cocos2d::Vec2(values[0], values[1]);
    return true;
}

bool ZQPackContext::getVec3(ZQKeyRef name, cocos2d::Vec3& out) const {
    float values[3];
    if (!getFloats(name, values, 3)) return false;
    out = cocos2d::Vec3(values[0], values[1], values[2]);
    return true;
}

bool ZQPackContext::getStringMap(ZQKeyRef name, ZQStringMap& out) const {
    const msgpack_object* value = find(name);
    if (!value) return false;
    readStringMap(*value, out);
    return true;
}

void ZQPackContext::readStringMap(const msgpack_object& value, ZQStringMap& out) {
    if (value.type != MSGPACK_OBJECT_MAP) throw msgpack::type_error();
    ZQStringMap read;
    read.reserve(value.via.map.size);
    for (uint32_t i = 0; i < value.via.map.size; ++i)
        read.emplace(zqpack::asString(value.via.map.ptr[i].key), zqpack::asString(value.via.map.ptr[i].val));
    // Replaces what the destination held; nothing is merged.
    out.swap(read);
}

bool ZQPackContext::getMap(ZQKeyRef name, ZQPackContext& out) const {
    const msgpack_object* value = find(name);
    if (!value) return false;
    // If the destination already has entries, readMap merges into it and the values already there
    // win.
    out.readMap(*value);
    return true;
}

bool ZQPackContext::getAnimations(ZQKeyRef name, ZQAnimationMap& animations) const {
    const msgpack_object* value = find(name);
    if (!value) return false;
    const msgpack_object_array& array = zqpack::asArray(*value);
    // Every element is checked before the first curve is stored, so a malformed one throws with
    // the animations untouched.
    for (uint32_t i = 0; i < array.size; ++i) zqpack::asIntKeyedMap(array.ptr[i]);
    for (uint32_t i = 0; i < array.size; ++i) {
        ZQPackContext element;
        element.readMap(array.ptr[i]);
        int state = -1;
        element.getInt(zqkey::state(), state);
        // An element without a state keeps the initial -1 and is skipped, as is one that stores
        // -1.
        if (state == -1) continue;
        auto curve = std::make_unique<ZQAnimationCurve>();
        ZQPackContext curveMap;
        // An element without an animation map still yields a curve, left as constructed.
        if (element.getMap(zqkey::animation(), curveMap)) curve->unpackAttributes(curveMap);
        // Here the last element of a repeated state wins, unlike repeated keys in a map. Curves
        // already held for other states stay.
        animations[state] = std::move(curve);
    }
    return true;
}
