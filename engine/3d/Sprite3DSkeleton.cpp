/*
 * Holds the references to a skeleton, a skin and the nodes that follow bones, and copies each
 * bone's world transform to its node. Setting another skeleton drops the skin and the attach
 * nodes, so the skin has to be set after it. update() does the work at once, while
 * updateForFrame() decides whether a visit of the frame still needs it.
 */
#include "engine/3d/Sprite3DSkeleton.h"

#include "engine/2d/Node.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/Skeleton3D.h"

namespace cocos2d {

Sprite3DSkeleton::~Sprite3DSkeleton() { clear(); }

void Sprite3DSkeleton::clear() {
    for (auto& [name, node] : _attachNodes) {
        node->removeFromParent();
        node->release();
    }
    _attachNodes.clear();
    if (_skin) _skin->release();
    _skin = nullptr;
    if (_skeleton) _skeleton->release();
    _skeleton = nullptr;
}

void Sprite3DSkeleton::setSkeleton(Skeleton3D* skeleton) {
    if (skeleton == _skeleton) return;
    // Retained first, in case the old skeleton released by clear() holds the last other reference
    // to it.
    if (skeleton) skeleton->retain();
    clear();
    _skeleton = skeleton;
}

void Sprite3DSkeleton::setSkin(MeshSkin* skin) {
    if (skin) skin->retain();
    if (_skin) _skin->release();
    _skin = skin;
}

Node* Sprite3DSkeleton::getAttachNode(Node* owner, const std::string& boneName) {
    auto it = _attachNodes.find(boneName);
    if (it != _attachNodes.end()) return it->second;
    if (!_skeleton || !owner || !_skeleton->getBoneByName(boneName)) return nullptr;
    Node* node = Node::create();
    node->retain();
    owner->addChild(node);
    _attachNodes.emplace(boneName, node);
    // Places the new node on its bone now instead of at the next update.
    update();
    return node;
}

void Sprite3DSkeleton::updateForFrame(unsigned int frame) {
    if (!_skeleton || (_updated && _updatedFrame == frame && !_skeleton->hasAnimationValues())) return;
    _updated = true;
    _updatedFrame = frame;
    update();
}

void Sprite3DSkeleton::update() {
    if (!_skeleton) return;
    _skeleton->updateBoneMatrix();
    for (auto& [name, node] : _attachNodes) {
        const Bone3D* bone = _skeleton->getBoneByName(name);
        Vec3 scale, translation;
        Quaternion rotation;
        // A matrix that cannot be decomposed leaves the node where it was.
        if (!bone || !bone->getWorldMat().decompose(&scale, &rotation, &translation)) continue;
        node->setPosition3D(translation);
        node->setRotationQuat(rotation);
        node->setScaleX(scale.x);
        node->setScaleY(scale.y);
        node->setScaleZ(scale.z);
    }
}

}  // namespace cocos2d
