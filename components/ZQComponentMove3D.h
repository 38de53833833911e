#pragma once

#include "engine/math/Mat4.h"
#include "scene3d/ZQComponent.h"

class ZQComponentPhysics3D;

// Moves a 3D entity through the rigid body of its physics component. While switched on by
// its bool input it imposes "Linear Velocity" (the axes that are not zero) for "Duration"
// seconds; its vector inputs set the body's linear or angular velocity at once. Without a
// body it does nothing.
class ZQComponentPhysics3DMove : public ZQComponent {
public:
    ZQComponentPhysics3DMove();
    void update(float dt) override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
    void onVec3(ZQComponent* sender, ZQBaseAttribute* port, cocos2d::Vec3 value) override;

private:
    ZQComponentPhysics3D* physics();
    cocos2d::Vec3 inEntityDirection(const cocos2d::Vec3& value) const;

    ZQComponentPhysics3D* m_physics = nullptr;
    float m_timeLeft = 0.0f;
};

// Drives an entity towards the "Position" and "Rotation" given relative to its starting
// transform: directly when it has no dynamic body, by velocities (a pursuit of gain
// "Force") when it has one.
class ZQComponentMove3D : public ZQComponent {
public:
    void init() override;
    void update(float dt) override;
    void onVec3(ZQComponent* sender, ZQBaseAttribute* port, cocos2d::Vec3 value) override;

private:
    ZQComponentPhysics3D* m_physics = nullptr;
    cocos2d::Mat4 m_base;
    cocos2d::Vec3 m_position;
    cocos2d::Vec3 m_rotation;
};

// The first physics component of the entity's compound; null for none.
ZQComponentPhysics3D* zqPhysicsComponentOf(const ZQComponent& component);
