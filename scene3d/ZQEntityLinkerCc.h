#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "scene3d/ZQEntityCc.h"

class btTypedConstraint;
class ZQModelEntityLinker;

// Joins the rigid bodies of two placed assets with a Bullet joint: a point joint, a hinge
// (which a motor may turn) or a fixed joint, anchored at the linker's own position (in
// physics units) and, for a hinge, about the world axis "Hinge Axis". The scene gives it
// its entities and activates it after both entities' components started; activation
// builds the joint. Scripts see it as "Linker".
class ZQEntityLinkerCc : public ZQEntityCc {
public:
    static ZQEntityLinkerCc* create(const std::shared_ptr<ZQModelEntityLinker>& model, ZQScreenScene3D* scene);
    ~ZQEntityLinkerCc() override;

    void activate() override { buildJoint(); }

    void setEntities(ZQEntityCc* a, ZQEntityCc* b);
    // Replaces any joint with a new one between the two entities' bodies; nothing without
    // both entities, or when either has no physics body.
    void buildJoint();
    // Breaks the joint and forgets the entities.
    void unlink();

    // The linkers of the entity's scene that join it (or, before their joint exists, were
    // given it), in the scene's order.
    static std::vector<ZQEntityLinkerCc*> linkersOf(const ZQEntityCc* entity);

    // The hinge motor; nothing (false, 0) unless the joint exists and is a hinge.
    void enableMotor(bool on);
    bool isMotorEnabled() const;
    float motorVelocity() const;
    void setMotorVelocity(float velocity);
    float maxMotorImpulse() const;
    void setMaxMotorImpulse(float impulse);

    const std::string& jointType() const { return m_jointType; }
    btTypedConstraint* constraint() const { return m_constraint; }
    ZQEntityCc* entityA() const { return m_entityA; }
    ZQEntityCc* entityB() const { return m_entityB; }

private:
    ZQEntityLinkerCc(const std::shared_ptr<ZQModelEntityLinker>& model, ZQScreenScene3D* scene);
    void dropJoint();
    class btHingeConstraint* hinge() const;

    std::string m_jointType;
    cocos2d::Vec3 m_pivot;
    cocos2d::Vec3 m_hingeAxis;
    ZQEntityCc* m_entityA = nullptr;
    ZQEntityCc* m_entityB = nullptr;
    btTypedConstraint* m_constraint = nullptr;
    ZQEntityCc* m_linkedA = nullptr;
    ZQEntityCc* m_linkedB = nullptr;
};
