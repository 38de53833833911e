/*
 * Reads rotation, scale and position from the model for the same time and animation id, then
 * overwrites the node's own values, so repeated calls don't accumulate.
 */
#include "game2d/ZQObjectTransform.h"

#include "engine/2d/Node.h"
#include "schema/ZQModelObject.h"

void zqApplyObjectTransform(cocos2d::Node& node, const ZQBaseModelObject& model, float time, int animationId,
                            bool stickToEdge) {
    node.setRotation(model.rotationAt(time, animationId));
    const cocos2d::Vec2 scale = model.scaleAt(time, animationId);
    node.setScale(scale.x, scale.y);
    node.setPosition(stickToEdge ? model.stickToEdgePosition(time, animationId) : model.positionAt(time, animationId));
}
