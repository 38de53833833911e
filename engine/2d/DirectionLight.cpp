/*
 * Creates directional lights and gives their direction in world space.
 */
#include "engine/2d/DirectionLight.h"

namespace cocos2d {

DirectionLight* DirectionLight::create(const Vec3& direction, const Color3B& color) {
    auto* light = new DirectionLight();
    light->_direction = direction;
    light->setColor(color);
    light->autorelease();
    return light;
}

Vec3 DirectionLight::getDirectionInWorld() const {
    Vec3 d = _direction;
    // Transformed as a vector, so the node's position has no effect; normalising then restores
    // unit length.
    getNodeToWorldTransform().transformVector(&d);
    return d.getNormalized();
}

}  // namespace cocos2d
