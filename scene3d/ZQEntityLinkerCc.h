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

    // What the next buildJoint builds: the type ("kPoint", "kHinge", "kFixed"; any other
    // builds none), the pivot (a world point in physics units) and the hinge's world axis.
    const std::string& jointType() const { return m_jointType; }
    void setJointType(const std::string& type) { m_jointType = type; }
    const cocos2d::Vec3& pivot() const { return m_pivot; }
    void setPivot(const cocos2d::Vec3& pivot) { m_pivot = pivot; }
    const cocos2d::Vec3& hingeAxis() const { return m_hingeAxis; }
    void setHingeAxis(const cocos2d::Vec3& axis) { m_hingeAxis = axis; }
    btTypedConstraint* constraint() const { return m_constraint; }
    ZQEntityCc* entityA() const { return m_entityA; }
    ZQEntityCc* entityB() const { return m_entityB; }
    // The entities of the built joint; before one is built, those given to setEntities.
    ZQEntityCc* jointEntityA() const { return m_linkedA ? m_linkedA : m_entityA; }
    ZQEntityCc* jointEntityB() const { return m_linkedB ? m_linkedB : m_entityB; }

private:
    ZQEntityLinkerCc(const std::shared_ptr<ZQModelEntityLinker>& model, ZQScreenScene3D* scene);
    void dropJoint();
    // The model's name for log lines.
    std::string linkerName() const;
    void stopWatching();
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
