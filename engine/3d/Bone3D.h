#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

// One joint of a skeleton. Its local transform is its rest pose until animation values
// arrive; the values of one frame (one per source, such as a playing clip, each with a
// weight) are blended when the skeleton updates its matrices, and then consumed.
class Bone3D : public Ref {
public:
    struct AnimationValue {
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale{1.0f, 1.0f, 1.0f};
        float weight = 1.0f;
        const void* tag = nullptr;
    };

    // How a new value meets the values already given this frame by other sources.
    enum class BlendMode {
        Add = 0,      // kept beside them, blended by weight
        Replace = 1,  // the only value of the frame
    };

    static Bone3D* create(const std::string& name);

    const std::string& getName() const { return _name; }
    Bone3D* getParentBone() const { return _parent; }
    const std::vector<Bone3D*>& getChildBones() const { return _children; }
    void addChildBone(Bone3D* child);

    void setOriginPose(const Mat4& pose);
    const Mat4& getOriginPose() const { return _originPose; }

    // A source's value for this frame; a source that gives a second value replaces its first.
    // A null part keeps the rest pose's part.
    void setAnimationValue(const float* translation, const float* rotation, const float* scale, const void* tag,
                           float weight, BlendMode mode = BlendMode::Add);
    // The blended value of this frame and its total weight (the rest pose, weight 1, when
    // none was given). Null outputs are skipped.
    void getAnimationValue(float* translation, float* rotation, float* scale, float* weight) const;
    const std::vector<AnimationValue>& getAnimationValues() const { return _values; }
    void clearAnimationValues() { _values.clear(); }

    // The local transform of this frame: rest pose, or the blend of the frame's values.
    Mat4 localTransform() const;
    // World (skeleton-space) transform, set by the skeleton's update.
    const Mat4& getWorldMat() const { return _world; }
    // This bone alone, from its parent's world transform of this frame.
    void updateWorldMatFromParent();

private:
    explicit Bone3D(std::string name) : _name(std::move(name)) {}
    AnimationValue blended() const;

    std::string _name;
    Bone3D* _parent = nullptr;  // weak: the skeleton owns every bone
    std::vector<Bone3D*> _children;
    Mat4 _originPose;
    AnimationValue _rest;  // the rest pose taken apart, weight 1
    Mat4 _world;
    std::vector<AnimationValue> _values;
};

}  // namespace cocos2d
