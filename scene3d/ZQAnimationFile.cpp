#include "scene3d/ZQAnimationFile.h"

#include <array>
#include <exception>
#include <map>
#include <string_view>
#include <vector>

#include "common/ZQLimits.h"
#include "scene3d/ZQPackedCursor.h"
#include "scene3d/ZQPackedTopObject.h"

namespace zq_animation_file {
namespace {

// Positions of clips that move plain nodes are stored in script units.
constexpr float kSceneUnitsPerScriptUnit = 50.0f;

[[noreturn]] void typeError() { throw ZQPackedCursor::WrongKind(); }

// A refusal with words of its own, for faults other than a value of the wrong kind.
struct Refusal {
    const char* why;
};

// Where the values of the asked keys stand in a map whose keys are all texts (null for a
// key the map does not hold; the later value of a key given twice). The cursor passes the
// map, whose header it has read (`pairs`).
template <size_t N>
std::array<const uint8_t*, N> valuesOf(ZQPackedCursor& map, uint32_t pairs,
                                       const std::array<std::string_view, N>& keys) {
    std::array<const uint8_t*, N> found{};
    for (uint32_t i = 0; i < pairs; ++i) {
        const std::string_view key = map.text();
        for (size_t k = 0; k < N; ++k)
            if (key == keys[k]) found[k] = map.position();
        map.skip();
    }
    return found;
}

template <size_t N>
std::array<const uint8_t*, N> mapValues(ZQPackedCursor& map, const std::array<std::string_view, N>& keys) {
    const uint32_t pairs = map.mapSize();
    return valuesOf(map, pairs, keys);
}

// N numbers in an array of exactly N.
template <size_t N>
std::array<float, N> numbers(ZQPackedCursor value) {
    if (value.arraySize() != N) typeError();
    std::array<float, N> values;
    for (float& v : values) v = value.number();
    return values;
}

cocos2d::Vec3 vec3At(ZQPackedCursor value) {
    const std::array<float, 3> v = numbers<3>(value);
    return {v[0], v[1], v[2]};
}

cocos2d::Quaternion quaternionAt(ZQPackedCursor value) {
    const std::array<float, 4> v = numbers<4>(value);
    return {v[0], v[1], v[2], v[3]};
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
// when the node has a key for it (a node without keys leaves no empty track). A track makes
// room for the node's frames at its first key.
template <class Key>
class Track {
public:
    Track(std::map<std::string, std::vector<Key>>& tracks, const std::string& name, size_t frames)
        : m_tracks(tracks), m_name(name), m_frames(frames) {}
    void add(const Key& key) {
        if (!m_keys) {
            m_keys = &m_tracks[m_name];
            m_keys->reserve(m_keys->size() + m_frames);
        }
        m_keys->push_back(key);
    }

private:
    std::map<std::string, std::vector<Key>>& m_tracks;
    const std::string& m_name;
    size_t m_frames;
    std::vector<Key>* m_keys = nullptr;
};

// Counted before any key is made, so that a clip over the limits costs a walk over its
// bytes. The cursor stands on the first node.
void checkCounts(ZQPackedCursor nodes, uint32_t count) {
    if (count > zq::limits::kMaxAnimationNodes) throw Refusal{"too many nodes"};
    size_t frames = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const auto [list] = mapValues<1>(nodes, {"frames"});
        if (!list) continue;
        ZQPackedCursor listAt(list, nodes.end());
        if (!listAt.atArray()) continue;
        frames += listAt.arraySize();
        if (frames > zq::limits::kMaxAnimationFrames) throw Refusal{"too many frames"};
    }
}

void readFrames(ZQPackedCursor& frames, uint32_t count, NodeKeys& keys, const std::string& name,
                cocos2d::Animation3DData& data) {
    Track<cocos2d::Animation3DData::Vec3Key> translations(data.translationKeys, name, count);
    Track<cocos2d::Animation3DData::QuatKey> rotations(data.rotationKeys, name, count);
    Track<cocos2d::Animation3DData::Vec3Key> scales(data.scaleKeys, name, count);
    for (uint32_t f = 0; f < count; ++f) {
        const auto [time, position, rotation, scale] =
            mapValues<4>(frames, {"time", "position", "rotation", "scale"});
        if (!time) typeError();
        const float at = ZQPackedCursor(time, frames.end()).number();
        if (position) translations.add({at, keys.position(vec3At({position, frames.end()}))});
        if (rotation) rotations.add({at, keys.rotation(quaternionAt({rotation, frames.end()}))});
        if (scale) scales.add({at, keys.scale(vec3At({scale, frames.end()}))});
    }
}

void readNodes(ZQPackedCursor nodes, uint32_t count, bool skeletal, bool legacy, cocos2d::Animation3DData& data) {
    checkCounts(nodes, count);
    for (uint32_t n = 0; n < count; ++n) {
        const auto [nameAt, framesAt] = mapValues<2>(nodes, {"name", "frames"});
        if (!nameAt || !framesAt) typeError();
        const std::string name(ZQPackedCursor(nameAt, nodes.end()).text());
        ZQPackedCursor frames(framesAt, nodes.end());
        const uint32_t frameCount = frames.arraySize();
        NodeKeys keys(skeletal, legacy);
        readFrames(frames, frameCount, keys, name, data);
    }
}

void read(const uint8_t* bytes, size_t size, bool skeletal, cocos2d::Animation3DData& data, std::string& why) {
    if (!zqCheckPackedTopObject(bytes, size, why)) return;
    ZQPackedCursor top(bytes, bytes + size);
    const uint32_t pairs = top.mapSize();
    const auto [version, nodesAt] = valuesOf<2>(top, pairs, {"version", "nodes"});
    if (pairs == 0) {
        why = "the top level is an empty map";
        return;
    }
    const bool current = version && !ZQPackedCursor(version, bytes + size).text().empty();
    if (!nodesAt) {
        why = "no \"nodes\"";
        return;
    }
    ZQPackedCursor nodes(nodesAt, bytes + size);
    const uint32_t count = nodes.arraySize();
    readNodes(nodes, count, skeletal, !current, data);
}

}  // namespace
}  // namespace zq_animation_file

bool zqReadAnimationFile(const uint8_t* bytes, size_t size, bool skeletal, float duration,
                         cocos2d::Animation3DData& data, std::string& why) {
    data.reset();
    why.clear();
    try {
        data.totalTime = duration;
        zq_animation_file::read(bytes, size, skeletal, data, why);
        if (why.empty()) return true;
    } catch (const zq_animation_file::Refusal& refusal) {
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
