#pragma once

#include <memory>

#include "scene3d/ZQComponent.h"

// Forces a linear and angular velocity on the owner's body every frame (an axis given as
// exactly 0 keeps the body's own). A press of any control ("kEventButton") or a contact with
// the unit of the obstacle asset named by "Affected asset" ("kEventCollision") multiplies
// the velocity by "Linear Multiplier" and "Angular Multiplier"; the products accumulate.
class ZQComponentMotor : public ZQComponent {
public:
    ZQComponentMotor() = default;
    ~ZQComponentMotor() override;

    void setModel(const std::shared_ptr<ZQModel>& model) override;
    void setOwner(ZQPObject* owner) override;
    void update(float dt) override;

    void onButton();
    void onCollision(ZQPObject* other);
    void applyMultipliers();

    const cocos2d::Vec2& velocity() const { return m_velocity; }
    float angularVelocity() const { return m_angularVelocity; }

private:
    cocos2d::Vec2 m_velocity;
    float m_angularVelocity = 0.0f;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
