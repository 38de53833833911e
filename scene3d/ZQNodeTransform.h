#pragma once

#include "engine/math/Mat4.h"

namespace cocos2d {
class Node;
}

// Placing nodes by whole transforms, as entities are re-parented and cloned.

// Gives the node the translation, rotation and scale of the matrix (relative to its
// parent), split as decomposeTransform splits it.
void applyLocalTransform(cocos2d::Node* node, const cocos2d::Mat4& local);

// Moves the child under the parent without moving it in the world: its new local
// transform is the parent's world transform inverted times the child's. The child is kept
// alive while it changes parents; one without a parent counts as placed in the world.
void reparentKeepingWorld(cocos2d::Node* child, cocos2d::Node* parent);
