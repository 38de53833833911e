#include "scene3d/ZQAnimationFile.h"

#include <array>
#include <exception>
#include <msgpack.hpp>
#include <string_view>

#include "common/ZQLimits.h"
#include "model/ZQPackValue.h"
#include "model/ZQPackedReader.h"
#include "scene3d/ZQPackedTopObject.h"

namespace zq_animation_file {
namespace {

// Positions of clips that move plain nodes are stored in script units.
constexpr float kSceneUnitsPerScriptUnit = 50.0f;

[[noreturn]] void typeError() { throw msgpack::type_error(); }

float number(const msgpack_object& object) {
    switch (object.type) {
        case MSGPACK_OBJECT_POSITIVE_INTEGER:
            return static_cast<float>(static_cast<double>(static_cast<int64_t>(object.via.u64)));
        case MSGPACK_OBJECT_NEGATIVE_INTEGER: return static_cast<float>(static_cast<double>(object.via.i64));
        case MSGPACK_OBJECT_FLOAT32:
        case MSGPACK_OBJECT_FLOAT64: return static_cast<float>(object.via.f64);
        default: typeError();
    }
}

// A refusal with words of its own, for faults other than a value of the wrong kind.
struct Refusal {
    const char* why;
};

std::string_view textOf(const msgpack_object& object) {
    if (object.type == MSGPACK_OBJECT_STR) return {object.via.str.ptr, object.via.str.size};
    if (object.type == MSGPACK_OBJECT_BIN) return {object.via.bin.ptr, object.via.bin.size};
    typeError();
}

std::string text(const msgpack_object& object) { return std::string(textOf(object)); }

// A map whose keys are all texts.
const msgpack_object_map& textKeyedMap(const msgpack_object& object) {
    if (object.type != MSGPACK_OBJECT_MAP) typeError();
    for (uint32_t i = 0; i < object.via.map.size; ++i) textOf(object.via.map.ptr[i].key);
    return object.via.map;
}

// The value of a key of a text-keyed map, the later one when the key is given twice; null
// when absent. Nodes and frames hold a handful of keys: a walk costs less than an index.
const msgpack_object* findIn(const msgpack_object_map& map, std::string_view key) {
    for (uint32_t i = map.size; i-- > 0;)
        if (textOf(map.ptr[i].key) == key) return &map.ptr[i].val;
    return nullptr;
}

msgpack_object requiredIn(const msgpack_object_map& map, std::string_view key) {
    const msgpack_object* value = findIn(map, key);
    return value ? *value : zqpack::makeNil();
}

// Text keys only; a key given twice keeps its later value.
ZQAnimationTopMap toMap(const msgpack_object& object) {
    const msgpack_object_map& map = textKeyedMap(object);
    ZQAnimationTopMap top;
    for (uint32_t i = 0; i < map.size; ++i) top[text(map.ptr[i].key)] = map.ptr[i].val;
    return top;
}

const msgpack_object* find(const ZQAnimationTopMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

template <size_t N>
std::array<float, N> numbers(const msgpack_object& object) {
    if (object.type != MSGPACK_OBJECT_ARRAY || object.via.array.size != N) typeError();
    std::array<float, N> values;
    for (size_t i = 0; i < N; ++i) values[i] = number(object.via.array.ptr[i]);
    return values;
}

// Turns each stored key into the value the clip holds. The current format takes keys as they
// are; the older one rebases a node entry's keys on its first frame (unless the clip drives
// a skeleton, whose keys were always absolute).
class NodeKeys {
public:
    NodeKeys(bool skeletal, bool legacy) : m_skeletal(skeletal), m_rebase(legacy && !skeletal) {}

    cocos2d::Vec3 position(const cocos2d::Vec3& stored) {
        const cocos2d::Vec3 p = m_skeletal ? stored : stored * kSceneUnitsPerScriptUnit;
        if (!m_rebase) return p;
        if (m_firstPosition) {
            m_firstPosition = false;
            m_basePosition = p;
            return cocos2d::Vec3::ZERO;
        }
        return p - m_basePosition;
    }
    cocos2d::Quaternion rotation(const cocos2d::Quaternion& stored) {
        if (!m_rebase) return stored;
        if (m_firstRotation) {
            m_firstRotation = false;
            m_baseRotation = stored;
            return cocos2d::Quaternion::identity();
        }
        return m_baseRotation * stored;
    }
    cocos2d::Vec3 scale(const cocos2d::Vec3& stored) {
        if (!m_rebase) return stored;
        if (m_firstScale) {
            m_firstScale = false;
            m_baseScale = stored;
            return cocos2d::Vec3::ONE;
        }
        // A zero in the first scale gives infinite or undefined keys, as the float division does.
        return {stored.x / m_baseScale.x, stored.y / m_baseScale.y, stored.z / m_baseScale.z};
    }

private:
    bool m_skeletal, m_rebase;
    bool m_firstPosition = true, m_firstRotation = true, m_firstScale = true;
    cocos2d::Vec3 m_basePosition, m_baseScale;
    cocos2d::Quaternion m_baseRotation;
};

// The keys of one node go to its three tracks, each found in the clip's maps once and only
// when the node has a key for it (a node without keys leaves no empty track).
template <class Key>
class Track {
public:
    Track(std::map<std::string, std::vector<Key>>& tracks, const std::string& name) : m_tracks(tracks), m_name(name) {}
    void add(const Key& key) {
        if (!m_keys) m_keys = &m_tracks[m_name];
        m_keys->push_back(key);
    }

private:
    std::map<std::string, std::vector<Key>>& m_tracks;
    const std::string& m_name;
    std::vector<Key>* m_keys = nullptr;
};

// Counted before any key is made, so that a clip over the limits costs a walk over its nodes.
void checkCounts(const msgpack_object_array& nodes) {
    if (nodes.size > zq::limits::kMaxAnimationNodes) throw Refusal{"too many nodes"};
    size_t frames = 0;
    for (uint32_t i = 0; i < nodes.size; ++i) {
        const msgpack_object* list = findIn(textKeyedMap(nodes.ptr[i]), "frames");
        if (list && list->type == MSGPACK_OBJECT_ARRAY) frames += list->via.array.size;
        if (frames > zq::limits::kMaxAnimationFrames) throw Refusal{"too many frames"};
    }
}

bool readNodes(const ZQAnimationTopMap& top, bool skeletal, bool legacy, cocos2d::Animation3DData& data) {
    const msgpack_object* nodes = find(top, "nodes");
    if (!nodes) return false;
    if (nodes->type != MSGPACK_OBJECT_ARRAY) typeError();
    checkCounts(nodes->via.array);
    for (uint32_t n = 0; n < nodes->via.array.size; ++n) {
        const msgpack_object_map& node = textKeyedMap(nodes->via.array.ptr[n]);
        const std::string name = text(requiredIn(node, "name"));
        const msgpack_object frames = requiredIn(node, "frames");
        if (frames.type != MSGPACK_OBJECT_ARRAY) typeError();
        NodeKeys keys(skeletal, legacy);
        Track<cocos2d::Animation3DData::Vec3Key> translations(data.translationKeys, name);
        Track<cocos2d::Animation3DData::QuatKey> rotations(data.rotationKeys, name);
        Track<cocos2d::Animation3DData::Vec3Key> scales(data.scaleKeys, name);
        for (uint32_t f = 0; f < frames.via.array.size; ++f) {
            const msgpack_object_map& frame = textKeyedMap(frames.via.array.ptr[f]);
            const float time = number(requiredIn(frame, "time"));
            if (const msgpack_object* p = findIn(frame, "position")) translations.add({time, keys.position(msgpackToVec3(*p))});
            if (const msgpack_object* r = findIn(frame, "rotation")) rotations.add({time, keys.rotation(msgpackToQuaternion(*r))});
            if (const msgpack_object* s = findIn(frame, "scale")) scales.add({time, keys.scale(msgpackToVec3(*s))});
        }
    }
    return true;
}

void read(const uint8_t* bytes, size_t size, bool skeletal, cocos2d::Animation3DData& data, std::string& why) {
    ZQPackedReader reader(bytes, size);
    msgpack_object root;
    if (!zqReadPackedTopObject(reader, bytes, size, root, why)) return;
    const ZQAnimationTopMap top = toMap(root);
    if (top.empty()) {
        why = "the top level is an empty map";
        return;
    }
    const msgpack_object* version = find(top, "version");
    const bool current = version && !text(*version).empty();
    const bool found = current ? readAnimationNodes(top, skeletal, data) : readLegacyAnimationNodes(top, skeletal, data);
    if (!found) why = "no \"nodes\"";
}

}  // namespace
}  // namespace zq_animation_file

using namespace zq_animation_file;

cocos2d::Vec3 msgpackToVec3(const msgpack_object& object) {
    const std::array<float, 3> v = numbers<3>(object);
    return {v[0], v[1], v[2]};
}

cocos2d::Quaternion msgpackToQuaternion(const msgpack_object& object) {
    const std::array<float, 4> v = numbers<4>(object);
    return {v[0], v[1], v[2], v[3]};
}

std::vector<msgpack_object> msgpackToObjectArray(const msgpack_object& object) {
    if (object.type != MSGPACK_OBJECT_ARRAY) typeError();
    return {object.via.array.ptr, object.via.array.ptr + object.via.array.size};
}

bool readAnimationNodes(const ZQAnimationTopMap& top, bool skeletal, cocos2d::Animation3DData& data) {
    return readNodes(top, skeletal, false, data);
}

bool readLegacyAnimationNodes(const ZQAnimationTopMap& top, bool skeletal, cocos2d::Animation3DData& data) {
    return readNodes(top, skeletal, true, data);
}

bool zqReadAnimationFile(const uint8_t* bytes, size_t size, bool skeletal, float duration,
                         cocos2d::Animation3DData& data, std::string& why) {
    data.reset();
    why.clear();
    try {
        if (size == 0) {
            why = "the file is empty";
        } else {
            data.totalTime = duration;
            read(bytes, size, skeletal, data, why);
            if (why.empty()) return true;
        }
    } catch (const Refusal& refusal) {
        why = refusal.why;
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    } catch (const std::exception&) {
        // A value of the wrong type or count: the bytes themselves were refused in words.
        why = "a value of the wrong kind";
    }
    data.reset();
    return false;
}
