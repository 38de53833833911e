#include "engine/3d/Skeleton3D.h"

namespace cocos2d {

namespace skeleton3d_detail {
// Skeleton records come from game data: deeper trees are cut off rather than recursed into.
constexpr int kMaxBoneDepth = 256;
}  // namespace skeleton3d_detail

Skeleton3D* Skeleton3D::create(const std::vector<NodeData*>& roots) {
    auto* skeleton = new Skeleton3D();
    for (const NodeData* root : roots) {
        if (Bone3D* bone = skeleton->build(root, 0)) skeleton->_roots.push_back(bone);
    }
    if (skeleton->_roots.empty()) {
        delete skeleton;
        return nullptr;
    }
    skeleton->autorelease();
    return skeleton;
}

Skeleton3D::~Skeleton3D() {
    for (Bone3D* bone : _bones) bone->release();
}

Bone3D* Skeleton3D::build(const NodeData* data, int depth) {
    if (!data || depth > skeleton3d_detail::kMaxBoneDepth) return nullptr;
    Bone3D* bone = Bone3D::create(data->id);
    bone->retain();
    bone->setOriginPose(data->transform);
    _bones.push_back(bone);
    for (const NodeData* child : data->children) bone->addChildBone(build(child, depth + 1));
    return bone;
}

Bone3D* Skeleton3D::getBoneByName(const std::string& name) const {
    for (Bone3D* bone : _bones)
        if (bone->getName() == name) return bone;
    return nullptr;
}

int Skeleton3D::getBoneIndex(const Bone3D* bone) const {
    for (size_t i = 0; i < _bones.size(); ++i)
        if (_bones[i] == bone) return static_cast<int>(i);
    return -1;
}

void Skeleton3D::updateBoneMatrix() {
    // Bones are kept parent before children, so one pass in order chains them.
    for (Bone3D* bone : _bones) bone->updateWorldMatFromParent();
    for (Bone3D* bone : _bones) bone->clearAnimationValues();
}

bool Skeleton3D::hasAnimationValues() const {
    for (const Bone3D* bone : _bones)
        if (!bone->getAnimationValues().empty()) return true;
    return false;
}

}  // namespace cocos2d
