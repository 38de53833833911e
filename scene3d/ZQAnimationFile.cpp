#include "scene3d/ZQAnimationFile.h"

#include <exception>
#include <msgpack.hpp>

#include "model/ZQPackValue.h"
#include "model/ZQPackedReader.h"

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

std::string text(const msgpack_object& object) {
    if (object.type != MSGPACK_OBJECT_STR && object.type != MSGPACK_OBJECT_BIN) typeError();
    return zqpack::asString(object);
}

// Text keys only; a key given twice keeps its later value.
ZQAnimationTopMap toMap(const msgpack_object& object) {
    if (object.type != MSGPACK_OBJECT_MAP) typeError();
    ZQAnimationTopMap map;
    for (uint32_t i = 0; i < object.via.map.size; ++i)
        map[text(object.via.map.ptr[i].key)] = object.via.map.ptr[i].val;
    return map;
}

const msgpack_object* find(const ZQAnimationTopMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

msgpack_object required(const ZQAnimationTopMap& map, const char* key) {
    const msgpack_object* value = find(map, key);
    return value ? *value : zqpack::makeNil();
}

std::vector<float> numbers(const msgpack_object& object, uint32_t count) {
    if (object.type != MSGPACK_OBJECT_ARRAY || object.via.array.size != count) typeError();
    std::vector<float> values;
    for (uint32_t i = 0; i < count; ++i) values.push_back(number(object.via.array.ptr[i]));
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

bool readNodes(const ZQAnimationTopMap& top, bool skeletal, bool legacy, cocos2d::Animation3DData& data) {
    const msgpack_object* nodes = find(top, "nodes");
    if (!nodes) return false;
    for (const msgpack_object& nodeObject : msgpackToObjectArray(*nodes)) {
        const ZQAnimationTopMap node = toMap(nodeObject);
        const std::string name = text(required(node, "name"));
        const std::vector<msgpack_object> frames = msgpackToObjectArray(required(node, "frames"));
        NodeKeys keys(skeletal, legacy);
        for (const msgpack_object& frameObject : frames) {
            const ZQAnimationTopMap frame = toMap(frameObject);
            const float time = number(required(frame, "time"));
            if (const msgpack_object* p = find(frame, "position"))
                data.translationKeys[name].push_back({time, keys.position(msgpackToVec3(*p))});
            if (const msgpack_object* r = find(frame, "rotation"))
                data.rotationKeys[name].push_back({time, keys.rotation(msgpackToQuaternion(*r))});
            if (const msgpack_object* s = find(frame, "scale"))
                data.scaleKeys[name].push_back({time, keys.scale(msgpackToVec3(*s))});
        }
    }
    return true;
}

void read(const uint8_t* bytes, size_t size, bool skeletal, cocos2d::Animation3DData& data, std::string& why) {
    ZQPackedReader reader(bytes, size);
    msgpack_object root = zqpack::makeNil();
    if (reader.next(root) != ZQPackedReader::Result::kObject) root = zqpack::makeNil();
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
    const std::vector<float> v = numbers(object, 3);
    return {v[0], v[1], v[2]};
}

cocos2d::Quaternion msgpackToQuaternion(const msgpack_object& object) {
    const std::vector<float> v = numbers(object, 4);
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
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    } catch (const std::exception&) {
        // A value of the wrong type or count, or bytes that are not packed data.
        why = "a value of the wrong kind";
    }
    data.reset();
    return false;
}
