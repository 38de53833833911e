/*
 * Regroups a clip's translation, rotation and scale keys by bone name, then samples one such track
 * at a fraction of the clip. Both sample overloads share one key search and differ in how they
 * blend: lerp for vectors, slerp for rotations. The cache at the end holds a reference to each
 * clip filed under a key.
 */
#include "engine/3d/Animation3D.h"

#include <algorithm>
#include <utility>

namespace cocos2d {

namespace animation3d_detail {

// Index of the first key at or after t (keys as given), with the blend fraction from the key
// before it; index 0 is the first key alone, and past the last key the last one.
template <typename Key>
bool bracket(const std::vector<Key>& keys, float t, size_t* index, float* fraction) {
    if (keys.empty()) return false;
    *fraction = 0.0f;
    *index = 0;
    if (t <= keys.front().time) return true;
    // The scan runs from the front and takes the first key at or after t, so key times need to
    // ascend. With keys at 0, 0.5 and 1, t = 0.75 stops at index 2 with fraction (0.75 - 0.5) /
    // 0.5 = 0.5.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            *index = i;
            *fraction = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return true;
        }
    }
    *index = keys.size() - 1;
    *fraction = 1.0f;
    return true;
}

}  // namespace animation3d_detail

Animation3D* Animation3D::create(const Animation3DData& data) {
    auto* animation = new Animation3D();
    animation->init(data);
    animation->autorelease();
    return animation;
}

bool Animation3D::init(Animation3DData data) {
    _duration = data.totalTime;
    _curves.clear();
    // The three maps meet in one entry per name. An empty track adds none, so a name without any
    // keys is not found later.
    for (auto& [name, keys] : data.translationKeys)
        if (!keys.empty()) _curves[name].translation = std::move(keys);
    for (auto& [name, keys] : data.rotationKeys)
        if (!keys.empty()) _curves[name].rotation = std::move(keys);
    for (auto& [name, keys] : data.scaleKeys)
        if (!keys.empty()) _curves[name].scale = std::move(keys);
    return true;
}

const Animation3D::Curves* Animation3D::getBoneCurves(const std::string& bone) const {
    auto it = _curves.find(bone);
    return it == _curves.end() ? nullptr : &it->second;
}

Vec3 Animation3D::sample(const std::vector<Animation3DData::Vec3Key>& keys, float t) {
    size_t i;
    float f;
    if (!animation3d_detail::bracket(keys, t, &i, &f)) return Vec3::ZERO;
    // Index 0 has no key before it, so it must not reach keys[i - 1].
    if (i == 0) return keys[0].key;
    return keys[i - 1].key.lerp(keys[i].key, f);
}

Quaternion Animation3D::sample(const std::vector<Animation3DData::QuatKey>& keys, float t) {
    size_t i;
    float f;
    if (!animation3d_detail::bracket(keys, t, &i, &f)) return Quaternion::identity();
    if (i == 0) return keys[0].key;
    Quaternion q;
    Quaternion::slerp(keys[i - 1].key, keys[i].key, f, &q);
    return q;
}

Animation3DCache* Animation3DCache::getInstance() {
    static Animation3DCache cache;
    return &cache;
}

Animation3D* Animation3DCache::getAnimation(const std::string& key) const {
    auto it = _animations.find(key);
    return it == _animations.end() ? nullptr : it->second;
}

void Animation3DCache::addAnimation(const std::string& key, Animation3D* animation) {
    if (!animation) return;
    // Retained before the old entry is released, so adding the same clip again under its key
    // cannot destroy it.
    animation->retain();
    auto [it, inserted] = _animations.emplace(key, animation);
    if (!inserted) {
        it->second->release();
        it->second = animation;
    }
}

void Animation3DCache::removeAllAnimations() {
    for (auto& [key, animation] : _animations) animation->release();
    _animations.clear();
}

}  // namespace cocos2d
