#pragma once

namespace cocos2d {
class Node;
}
class ZQBaseModelObject;

// Places a node as its placed-object model says at a time of an animation: rotation,
// scale x and y, and the position (moved toward the visible edges when stickToEdge).
void zqApplyObjectTransform(cocos2d::Node& node, const ZQBaseModelObject& model, float time, int animationId,
                            bool stickToEdge);
