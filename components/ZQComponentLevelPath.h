#pragma once

#include "scene3d/ZQComponent.h"

// Places things relative to the level path's moving anchor: every frame it sends the
// anchor moved by its "Position" input on "Position Out", and its "Rotation" input (degrees,
// turned about x, then y, then z) as Euler angles on "Rotation Out". On the scene's own
// compound, which belongs to no entity, it sends nothing.
class ZQComponentLevelPath : public ZQComponent {
public:
    ~ZQComponentLevelPath() override;

    void update(float dt) override;
    void onVec3(ZQComponent* sender, ZQBaseAttribute* port, cocos2d::Vec3 value) override;

    // The outputs for an anchor and the two inputs (scene units, degrees).
    static cocos2d::Vec3 positionOut(const cocos2d::Vec3& anchor, const cocos2d::Vec3& position);
    static cocos2d::Vec3 rotationOut(const cocos2d::Vec3& rotation);

private:
    cocos2d::Vec3 m_positionInput;
    cocos2d::Vec3 m_rotationInput;
};
