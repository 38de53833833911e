#pragma once

namespace cocos2d {
class Node;
}
class ZQBaseModelObject;

// Places a node as its placed-object model says at a time of an animation: rotation,
// scale x and y, and the position (moved toward the visible edges when stickToEdge).
void zqApplyObjectTransform(cocos2d::Node& node, const ZQBaseModelObject& model, float time, int animationId,
                            bool stickToEdge);
// The same for a model without curves for the animation: its stored values, each plus the
// offset 0 that no curve gives, so the node takes the very values the line above would.
void zqApplyStillObjectTransform(cocos2d::Node& node, const ZQBaseModelObject& model);
