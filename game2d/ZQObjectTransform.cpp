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

void zqApplyStillObjectTransform(cocos2d::Node& node, const ZQBaseModelObject& model) {
    node.setRotation(model.rotation() + 0.0f);
    const cocos2d::Vec2& scale = model.scale();
    node.setScale(scale.x + 0.0f, scale.y + 0.0f);
    const cocos2d::Vec2& position = model.position();
    node.setPosition(cocos2d::Vec2(position.x + 0.0f, position.y + 0.0f));
}
