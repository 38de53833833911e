/*
 * Splits a matrix into the position, rotation and per-axis scale that a node stores, and builds
 * re-parenting on top of that split.
 */
#include "scene3d/ZQNodeTransform.h"

#include "engine/2d/Node.h"
#include "scene3d/ZQMath3D.h"

void applyLocalTransform(cocos2d::Node* node, const cocos2d::Mat4& local) {
    cocos2d::Vec3 translation, scale;
    cocos2d::Quaternion rotation;
    decomposeTransform(local, &translation, &rotation, &scale);
    node->setPosition3D(translation);
    node->setRotationQuat(rotation);
    node->setScaleX(scale.x);
    node->setScaleY(scale.y);
    node->setScaleZ(scale.z);
}

void reparentKeepingWorld(cocos2d::Node* child, cocos2d::Node* parent) {
    // Worked out before the child is detached, while its world transform still includes the old
    // parent.
    const cocos2d::Mat4 local = parent->getNodeToWorldTransform().getInversed() * child->getNodeToWorldTransform();
    child->retain();
    child->removeFromParentAndCleanup(false);
    parent->addChild(child);
    child->release();
    applyLocalTransform(child, local);
}
