#pragma once

#include <string>
#include <vector>

#include "engine/3d/Bone3D.h"
#include "engine/3d/NodeData.h"
#include "engine/base/Ref.h"

namespace cocos2d {

// A tree of bones built from skeleton node records; it owns every bone.
class Skeleton3D : public Ref {
public:
    // Null without root records. Bones are kept depth first, parent before children.
    static Skeleton3D* create(const std::vector<NodeData*>& roots);
    ~Skeleton3D() override;

    size_t getBoneCount() const { return _bones.size(); }
    Bone3D* getBoneByIndex(size_t index) const { return index < _bones.size() ? _bones[index] : nullptr; }
    // The first bone of that name, or null.
    Bone3D* getBoneByName(const std::string& name) const;
    int getBoneIndex(const Bone3D* bone) const;
    const std::vector<Bone3D*>& getRootBones() const { return _roots; }

    // Blends this frame's animation values into every bone's world transform and consumes
    // them, so a clip that stops giving values leaves its bones at rest.
    void updateBoneMatrix();
    // Whether some bone has been given a value since the last update.
    bool hasAnimationValues() const;

private:
    Skeleton3D() = default;
    Bone3D* build(const NodeData* root);

    std::vector<Bone3D*> _bones;
    std::vector<Bone3D*> _roots;
};

}  // namespace cocos2d
