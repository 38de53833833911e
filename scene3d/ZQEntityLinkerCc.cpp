/*
 * Creates, drives and removes one Bullet constraint between the rigid bodies of two entities.
 * setEntities stores the pair and registers callbacks that call unlink when either is removed;
 * buildJoint then reads the joint type, pivot and axis as they stand at that moment, so a changed
 * setting needs another build. The motor methods reach the constraint through hinge and have no
 * effect on other joint types.
 */
#include "scene3d/ZQEntityLinkerCc.h"

#include "scene3d/ZQComponent.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/physics/ZQBulletNumbers.h"
#include "scene3d/physics/ZQContactListener.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "schema/ZQModelEntityLinker.h"

namespace {

cocos2d::Vec3 axisOf(const std::string& name) {
    if (name == "kX") return {1, 0, 0};
    if (name == "kZ") return {0, 0, 1};
    // "kY", and anything the data model does not offer.
    return {0, 1, 0};
}

btRigidBody* bodyOf(ZQEntityCc* entity) {
    auto* asset = dynamic_cast<ZQEntityAssetCc*>(entity);
    if (!asset) return nullptr;
    for (ZQComponent* component : asset->components())
        if (auto* physics = dynamic_cast<ZQBodyContactListener*>(component)) return physics->rigidBody();
    return nullptr;
}

ZQDiscreteDynamicsWorld* worldOf(const ZQEntityCc* entity) {
    ZQScreenScene3D* scene = entity ? entity->screenScene() : nullptr;
    return scene ? scene->physicsWorld() : nullptr;
}

}  // namespace

ZQEntityLinkerCc* ZQEntityLinkerCc::create(const std::shared_ptr<ZQModelEntityLinker>& model, ZQScreenScene3D* scene) {
    auto* linker = new ZQEntityLinkerCc(model, scene);
    linker->autorelease();
    return linker;
}

ZQEntityLinkerCc::ZQEntityLinkerCc(const std::shared_ptr<ZQModelEntityLinker>& model, ZQScreenScene3D* scene)
    : ZQEntityCc(model, scene) {
    if (model) {
        m_jointType = model->type();
        m_pivot = model->position();
        m_hingeAxis = axisOf(model->hingeAxis());
    }
    createJsObject(ZQJsClassId::kLinker, static_cast<ZQEntityCc*>(this));
}

// Besides dropping the joint, this takes back the callbacks, which capture this linker and must
// not run once it is gone.
ZQEntityLinkerCc::~ZQEntityLinkerCc() { unlink(); }

// Scripts may ask a linker for its entities at any time: it lets go of them when one of
// them goes, so that it never names an entity that is gone.
void ZQEntityLinkerCc::setEntities(ZQEntityCc* a, ZQEntityCc* b) {
    // The old callbacks have to go while the members still name the earlier pair.
    stopWatching();
    m_entityA = a;
    m_entityB = b;
    // The linked pair is watched too, because a joint built earlier may still hold entities other
    // than the new ones. Entries are keyed by this linker, so an entity that appears twice in the
    // list gets one callback.
    for (ZQEntityCc* entity : {m_entityA, m_entityB, m_linkedA, m_linkedB})
        if (entity) entity->removeCallbacks()[this] = [this](const ZQEntityCc*) { unlink(); };
}

void ZQEntityLinkerCc::stopWatching() {
    for (ZQEntityCc* entity : {m_entityA, m_entityB, m_linkedA, m_linkedB})
        if (entity) entity->removeCallbacks().erase(this);
}

void ZQEntityLinkerCc::dropJoint() {
    if (!m_constraint) return;
    // The world has to let go of the constraint before it is deleted, or its next step would use
    // freed memory.
    if (ZQDiscreteDynamicsWorld* world = worldOf(this)) world->removeConstraint(m_constraint);
    delete m_constraint;
    m_constraint = nullptr;
}

void ZQEntityLinkerCc::buildJoint() {
    if (!m_entityA || !m_entityB) return;
    // The old joint goes even when no new one can follow, for instance because a body is missing.
    // Only a missing entity, checked above, leaves it in place.
    dropJoint();
    btRigidBody* a = bodyOf(m_entityA);
    btRigidBody* b = bodyOf(m_entityB);
    ZQDiscreteDynamicsWorld* world = worldOf(this);
    if (!a || !b || !world) return;
    // Bullet takes joint anchors in each body's own space, so the world pivot goes through the
    // inverse transforms. With body A unturned at (2, 0, 0) and the pivot at (5, 0, 0), pivotA is
    // (3, 0, 0).
    const btTransform invA = a->getWorldTransform().inverse();
    const btTransform invB = b->getWorldTransform().inverse();
    const btVector3 pivot = zqbt::toBt(m_pivot);
    const btVector3 pivotA = invA * pivot;
    const btVector3 pivotB = invB * pivot;
    bool disableCollisions = true;
    if (m_jointType == "kPoint") {
        m_constraint = new btPoint2PointConstraint(*a, *b, pivotA, pivotB);
    } else if (m_jointType == "kHinge") {
        const btVector3 axis = zqbt::toBt(m_hingeAxis);
        // An axis is a direction, so only the rotation part of the inverse applies, not the body's
        // position.
        const btVector3 axisA = invA.getBasis() * axis;
        const btVector3 axisB = invB.getBasis() * axis;
        m_constraint = new btHingeConstraint(*a, *b, pivotA, pivotB, axisA, axisB, false);
    } else if (m_jointType == "kFixed") {
        // The pivot is not used for this type: the common frame sits at body B's origin with the
        // world's axes. Expressing it in both bodies' spaces pins them in their present relative
        // pose.
        const btTransform t(btQuaternion::getIdentity(), b->getWorldTransform().getOrigin());
        auto* fixed = new btGeneric6DofConstraint(*a, *b, invA * t, invB * t, true);
        // Equal lower and upper limits lock an axis, so these four calls hold all three shifts and
        // all three turns at zero.
        fixed->setLinearLowerLimit(btVector3(0, 0, 0));
        fixed->setLinearUpperLimit(btVector3(0, 0, 0));
        fixed->setAngularLowerLimit(btVector3(0, 0, 0));
        fixed->setAngularUpperLimit(btVector3(0, 0, 0));
        m_constraint = fixed;
        // Bodies in a point or hinge joint stop colliding with each other, while those in a fixed
        // joint still do.
        disableCollisions = false;
    } else {
        return;
    }
    world->addConstraint(m_constraint, disableCollisions);
    // Set only once a joint exists: these name the pair it holds, while m_entityA and m_entityB
    // name the pair asked for.
    m_linkedA = m_entityA;
    m_linkedB = m_entityB;
}

void ZQEntityLinkerCc::unlink() {
    if (m_linkedA && m_linkedB) {
        m_linkedA->removeLinkedEntity(m_linkedB);
        m_linkedB->removeLinkedEntity(m_linkedA);
    }
    dropJoint();
    stopWatching();
    // Cleared last, because the steps above still need the pointers. A second call then finds
    // nothing to undo, so unlinking twice does no harm.
    m_entityA = m_entityB = m_linkedA = m_linkedB = nullptr;
}

std::vector<ZQEntityLinkerCc*> ZQEntityLinkerCc::linkersOf(const ZQEntityCc* entity) {
    std::vector<ZQEntityLinkerCc*> linkers;
    ZQScreenScene3D* scene = entity ? entity->screenScene() : nullptr;
    if (!scene) return linkers;
    for (ZQEntityCc* candidate : scene->entities()) {
        auto* linker = dynamic_cast<ZQEntityLinkerCc*>(candidate);
        if (!linker || candidate == entity) continue;
        // The built joint comes first: a linker given a new pair but not yet rebuilt still counts
        // for the entities its joint holds.
        const ZQEntityCc* a = linker->m_linkedA ? linker->m_linkedA : linker->m_entityA;
        const ZQEntityCc* b = linker->m_linkedB ? linker->m_linkedB : linker->m_entityB;
        if (a == entity || b == entity) linkers.push_back(linker);
    }
    return linkers;
}

btHingeConstraint* ZQEntityLinkerCc::hinge() const {
    return m_constraint && m_jointType == "kHinge" ? static_cast<btHingeConstraint*>(m_constraint) : nullptr;
}

// A sleeping body ignores its joint's motor: every change to the motor wakes both bodies,
// or a new speed given to an arm at rest would show only once something else woke it.
static void wakeJoined(btHingeConstraint& joint) {
    // The argument forces the wake even for static and kinematic bodies, which Bullet would
    // otherwise leave as they are.
    joint.getRigidBodyA().activate(true);
    joint.getRigidBodyB().activate(true);
}

void ZQEntityLinkerCc::enableMotor(bool on) {
    btHingeConstraint* joint = hinge();
    if (!joint) return;
    joint->enableMotor(on);
    wakeJoined(*joint);
}

bool ZQEntityLinkerCc::isMotorEnabled() const { return hinge() && hinge()->getEnableAngularMotor(); }

float ZQEntityLinkerCc::motorVelocity() const { return hinge() ? hinge()->getMotorTargetVelocity() : 0.0f; }

void ZQEntityLinkerCc::setMotorVelocity(float velocity) {
    btHingeConstraint* joint = hinge();
    // The bodies are woken only if the helper returns true; the name it receives falls back to a
    // fixed text when there is no model.
    if (!joint || !zqbt::setMotorTargetVelocity(joint, velocity, model() ? model()->name() : std::string("a linker"))) return;
    wakeJoined(*joint);
}

float ZQEntityLinkerCc::maxMotorImpulse() const { return hinge() ? hinge()->getMaxMotorImpulse() : 0.0f; }

void ZQEntityLinkerCc::setMaxMotorImpulse(float impulse) {
    btHingeConstraint* joint = hinge();
    if (!joint) return;
    joint->setMaxMotorImpulse(impulse);
    wakeJoined(*joint);
}
