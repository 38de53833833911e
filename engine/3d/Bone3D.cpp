/*
 * Collects the pose values that sources hand to a bone and mixes them into one local matrix.
 * setAnimationValue files each value under its source's tag, blended weighs them against the rest
 * pose, and localTransform and getAnimationValue both read that result. Values stay until
 * clearAnimationValues or a Replace, and a bone's world matrix reads its parent's, so parents have
 * to be updated first.
 */
#include "engine/3d/Bone3D.h"

#include <algorithm>

namespace cocos2d {

namespace bone3d_detail {

struct Pose {
    Vec3 translation;
    Quaternion rotation;
    Vec3 scale{1.0f, 1.0f, 1.0f};
};

Pose decomposed(const Mat4& m) {
    Pose pose;
    if (!m.decompose(&pose.scale, &pose.rotation, &pose.translation)) pose = Pose{m.getTranslation(), {}, {1, 1, 1}};
    return pose;
}

}  // namespace bone3d_detail

Bone3D* Bone3D::create(const std::string& name) {
    auto* bone = new Bone3D(name);
    bone->autorelease();
    return bone;
}

void Bone3D::setOriginPose(const Mat4& pose) {
    _originPose = pose;
    const bone3d_detail::Pose rest = bone3d_detail::decomposed(pose);
    _rest = {rest.translation, rest.rotation, rest.scale, 1.0f, nullptr};
}

void Bone3D::addChildBone(Bone3D* child) {
    if (!child || child == this || child->_parent) return;
    child->_parent = this;
    _children.push_back(child);
}

void Bone3D::setAnimationValue(const float* translation, const float* rotation, const float* scale, const void* tag,
                               float weight, BlendMode mode) {
    AnimationValue value;
    value.translation = translation ? Vec3(translation[0], translation[1], translation[2]) : _rest.translation;
    value.rotation = rotation ? Quaternion(rotation[0], rotation[1], rotation[2], rotation[3]) : _rest.rotation;
    value.scale = scale ? Vec3(scale[0], scale[1], scale[2]) : _rest.scale;
    value.weight = weight;
    value.tag = tag;
    if (mode == BlendMode::Replace) {
        // Drops what other sources gave so far; a later Add still joins this value.
        _values.assign(1, value);
        return;
    }
    for (AnimationValue& existing : _values) {
        // Tags are compared by address, so sources that pass the same tag, null included,
        // overwrite each other.
        if (existing.tag == tag) {
            existing = value;
            return;
        }
    }
    _values.push_back(value);
}

// Weighted mean of the frame's values; when their weights add up to less than 1 the rest
// pose takes the remainder, so a clip fading in alone grows out of the rest pose.
Bone3D::AnimationValue Bone3D::blended() const {
    AnimationValue out = _rest;
    // One clip at full weight, the common frame, needs no blending.
    if (_values.size() == 1 && _values.front().weight >= 1.0f) {
        out = _values.front();
        out.tag = nullptr;
        return out;
    }
    float total = 0.0f;
    for (const AnimationValue& v : _values) total += std::max(0.0f, v.weight);
    if (total <= 0.0f) return out;
    const AnimationValue rest = _rest;

    std::vector<AnimationValue> parts;
    for (const AnimationValue& v : _values)
        if (v.weight > 0.0f) parts.push_back(v);
    if (total < 1.0f) parts.push_back({rest.translation, rest.rotation, rest.scale, 1.0f - total, nullptr});
    // Totals below 1 were topped up with the rest pose and need no scaling; larger ones are scaled
    // down. A lone 0.25 mixes with 0.75 of rest, while 1 and 1 become 0.5 each.
    const float sum = std::max(1.0f, total);

    Vec3 translation, scale;
    Quaternion rotation = parts.front().rotation;
    float accumulated = 0.0f;
    for (const AnimationValue& p : parts) {
        const float w = p.weight / sum;
        translation += p.translation * w;
        scale += p.scale * w;
        accumulated += w;
        // Each further rotation is slerped in by its share of the weight so far. Three parts of
        // one third enter at 1, 1/2 and 1/3, which leaves each with about a third; the first is
        // skipped because the result starts from it.
        if (accumulated > 0.0f && &p != &parts.front())
            Quaternion::slerp(rotation, p.rotation, w / accumulated, &rotation);
    }
    out.translation = translation;
    out.rotation = rotation;
    out.scale = scale;
    // The sources' own total, which can exceed 1 and leaves out the rest pose's share.
    out.weight = total;
    return out;
}

void Bone3D::getAnimationValue(float* translation, float* rotation, float* scale, float* weight) const {
    const AnimationValue v = blended();
    if (translation) {
        translation[0] = v.translation.x;
        translation[1] = v.translation.y;
        translation[2] = v.translation.z;
    }
    if (rotation) {
        rotation[0] = v.rotation.x;
        rotation[1] = v.rotation.y;
        rotation[2] = v.rotation.z;
        rotation[3] = v.rotation.w;
    }
    if (scale) { scale[0] = v.scale.x; scale[1] = v.scale.y; scale[2] = v.scale.z; }
    if (weight) *weight = v.weight;
}

Mat4 Bone3D::localTransform() const {
    // With no values the given matrix is returned as it is, not rebuilt from its parts, so
    // whatever decomposing would lose is kept.
    if (_values.empty()) return _originPose;
    const AnimationValue v = blended();
    Mat4 m;
    Mat4::createTranslation(v.translation, &m);
    m.rotate(v.rotation);
    m.scale(v.scale.x, v.scale.y, v.scale.z);
    return m;
}

void Bone3D::updateWorldMatFromParent() { _world = _parent ? _parent->_world * localTransform() : localTransform(); }

}  // namespace cocos2d
