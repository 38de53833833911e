/*
 * Holds two ways of moving a 3D entity, both resting on the physics component found in the same
 * compound. The first imposes velocities on the body for a limited time and is off until its bool
 * input arrives. The second remembers the entity's transform at init and steers towards an offset
 * from it, writing the entity directly or, for a dynamic body, setting velocities that close the
 * gap. Its init must therefore run while the entity stands at its starting place.
 */
#include "components/ZQComponentMove3D.h"

#include "components/ZQComponentPhysics3D.h"
#include "components/ZQComponentValues.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeVector3D.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/physics/ZQBulletNumbers.h"

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
}

ZQComponentPhysics3D* zqPhysicsComponentOf(const ZQComponent& component) {
    if (!component.compound()) return nullptr;
    for (ZQComponent* other : component.compound()->components())
        if (auto* physics = dynamic_cast<ZQComponentPhysics3D*>(other)) return physics;
    return nullptr;
}

ZQComponentPhysics3DMove::ZQComponentPhysics3DMove() { ZQComponent::setEnabled(false); }

// The component is looked up until one is found and then remembered, but its body is tested on
// each call, because it may be built later.
ZQComponentPhysics3D* ZQComponentPhysics3DMove::physics() {
    if (!m_physics) m_physics = zqPhysicsComponentOf(*this);
    return m_physics && m_physics->rigidBody() ? m_physics : nullptr;
}

// Turns the value by the entity's rotation within its parent. An entity turned 90 degrees about y
// sends (0, 0, 1) to (1, 0, 0).
cocos2d::Vec3 ZQComponentPhysics3DMove::inEntityDirection(const cocos2d::Vec3& value) const {
    ZQEntityAssetCc* owner = entity();
    if (!owner || !zqComponentValue<ZQAttributeBool, bool>(*this, "Affected Direction", false)) return value;
    return owner->getRotationQuat().rotate(value);
}

void ZQComponentPhysics3DMove::onBool(ZQComponent*, ZQBaseAttribute*, bool value) {
    if (!attribute("Enabled")) return;
    ZQComponent::setEnabled(value);
    // A new input restarts the full duration. With a duration of 0 the velocity is imposed by one
    // update, which then switches the component off.
    m_timeLeft = zqComponentValue<ZQAttributeFloat, float>(*this, "Duration", 0.0f);
}

void ZQComponentPhysics3DMove::onVec3(ZQComponent*, ZQBaseAttribute* port, cocos2d::Vec3 value) {
    ZQComponentPhysics3D* body = physics();
    if (!body) return;
    if (isAttributeNamed(port, "Angular Velocity")) {
        zqbt::setAngularVelocity(body->rigidBody(), zqbt::toBt(value), body->ownerName());
    } else if (isAttributeNamed(port, "Linear Velocity")) {
        // Bullet's setter: a sleeping body stays asleep, as games made for it expect.
        zqbt::setLinearVelocity(body->rigidBody(), zqbt::toBt(inEntityDirection(value)), body->ownerName());
    }
}

void ZQComponentPhysics3DMove::update(float dt) {
    if (!isEnabled()) return;
    if (ZQComponentPhysics3D* body = physics()) {
        const cocos2d::Vec3 v = inEntityDirection(
            zqComponentValue<ZQAttributeVector3D, cocos2d::Vec3>(*this, "Linear Velocity", cocos2d::Vec3()));
        btVector3 w = body->rigidBody()->getLinearVelocity();
        // The zero test comes after the turn into the entity's direction, so it is the turned axes
        // that decide what the body keeps.
        if (v.x != 0.0f) w.setX(v.x);
        if (v.y != 0.0f) w.setY(v.y);
        if (v.z != 0.0f) w.setZ(v.z);
        zqbt::setLinearVelocity(body->rigidBody(), w, body->ownerName());
    }
    m_timeLeft -= dt;
    if (m_timeLeft <= 0.0f) ZQComponent::setEnabled(false);
}

void ZQComponentMove3D::init() {
    m_physics = zqPhysicsComponentOf(*this);
    if (ZQEntityAssetCc* owner = entity()) m_base = owner->getNodeToParentTransform();
}

void ZQComponentMove3D::onVec3(ZQComponent*, ZQBaseAttribute* port, cocos2d::Vec3 value) {
    if (isAttributeNamed(port, "Position")) m_position = value;
    else if (isAttributeNamed(port, "Rotation")) m_rotation = value;
}

void ZQComponentMove3D::update(float) {
    ZQEntityAssetCc* owner = entity();
    if (!owner) return;
    cocos2d::Vec3 baseTranslation, baseScale;
    cocos2d::Quaternion baseRotation;
    m_base.decompose(&baseScale, &baseRotation, &baseTranslation);
    // The rightmost factor acts first: x, then y, then z. The result is then applied inside the
    // starting rotation.
    const cocos2d::Quaternion input =
        cocos2d::Quaternion(cocos2d::Vec3(0, 0, 1), m_rotation.z * kRadiansPerDegree) *
        cocos2d::Quaternion(cocos2d::Vec3(0, 1, 0), m_rotation.y * kRadiansPerDegree) *
        cocos2d::Quaternion(cocos2d::Vec3(1, 0, 0), m_rotation.x * kRadiansPerDegree);
    const cocos2d::Quaternion targetRotation = baseRotation * input;
    cocos2d::Vec3 target = baseTranslation + m_position;
    if (zqComponentValue<ZQAttributeBool, bool>(*this, "Affected Direction", false)) {
        // The offset now passes through the whole starting transform, scale included. From a start
        // at x = 100 with scale 2, a position of 10 leads to 120 instead of 110.
        target = m_position;
        m_base.transformPoint(&target);
    }
    btRigidBody* body = m_physics ? m_physics->rigidBody() : nullptr;
    if (!body || body->isKinematicObject()) {
        owner->setPosition3D(target);
        owner->setRotationQuat(targetRotation);
        return;
    }
    const btVector3 position = body->getWorldTransform().getOrigin();
    const float force = zqComponentValue<ZQAttributeFloat, float>(*this, "Force", 10.0f);
    // The body's space is 50 times smaller than the scene's. A target of 100 becomes 2; with the
    // body at 1.5 and a force of 10 the velocity is 5, and it shrinks as the gap closes.
    const btVector3 goal(static_cast<float>(static_cast<double>(target.x) * 0.02),
                         static_cast<float>(static_cast<double>(target.y) * 0.02),
                         static_cast<float>(static_cast<double>(target.z) * 0.02));
    zqbt::setLinearVelocity(body, (goal - position) * force, m_physics->ownerName());
    // Inverted in place, so the product below is the turn still missing from the current rotation
    // to the target.
    cocos2d::Quaternion current = owner->getRotationQuat();
    current.inverse();
    const cocos2d::Vec3 euler = quaternionToEuler(targetRotation * current);
    zqbt::setAngularVelocity(body, zqbt::toBt(euler * 0.5f), m_physics->ownerName());
}
