#include "engine/3d/Skeleton3D.h"

#include <utility>

namespace cocos2d {

Skeleton3D* Skeleton3D::create(const std::vector<NodeData*>& roots) {
    auto* skeleton = new Skeleton3D();
    for (const NodeData* root : roots) {
        if (Bone3D* bone = skeleton->build(root)) skeleton->_roots.push_back(bone);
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

Bone3D* Skeleton3D::build(const NodeData* root) {
    if (!root) return nullptr;
    // Records come from game data, as deep as a bone chain goes: a list of pending records
    // takes the place of recursion. Children are pushed last first, so that they are taken
    // in order and bones stay depth first.
    Bone3D* top = nullptr;
    std::vector<std::pair<const NodeData*, Bone3D*>> pending{{root, nullptr}};
    while (!pending.empty()) {
        const auto [data, parent] = pending.back();
        pending.pop_back();
        Bone3D* bone = Bone3D::create(data->id);
        bone->retain();
        bone->setOriginPose(data->transform);
        _bones.push_back(bone);
        if (parent) parent->addChildBone(bone);
        else top = bone;
        for (auto child = data->children.rbegin(); child != data->children.rend(); ++child)
            if (*child) pending.emplace_back(*child, bone);
    }
    return top;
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
