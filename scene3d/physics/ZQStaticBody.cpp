/*
 * Builds a Bullet body of zero mass, tags it with its owner record and adds it to a world when one
 * is given. Once a body exists, a further create only frees the shape it was handed. The world
 * link remembers where the body went, so that leaveWorld can take it out again.
 */
#include "scene3d/physics/ZQStaticBody.h"

#include "scene3d/physics/ZQCollisionShape.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"

ZQStaticBody::~ZQStaticBody() {
    // The order matters: the world lets go of the body before it is deleted, and the shape goes
    // last because the body points to it.
    leaveWorld();
    delete m_body;
    destroyCollisionShape(m_shape);
}

void ZQStaticBody::create(ZQDiscreteDynamicsWorld* world, btCollisionShape* shape, btMotionState* motionState,
                          const btTransform& start, const ZQBodyOwner* owner) {
    if (m_body) {
        destroyCollisionShape(shape);
        return;
    }
    if (!shape) return;
    m_shape = shape;
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, motionState, shape, btVector3(0, 0, 0));
    info.m_startWorldTransform = start;
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    info.m_friction = 0.5f;
    info.m_rollingFriction = 0.0f;
    info.m_restitution = 0.5f;
    info.m_linearSleepingThreshold = 0.8f;
    info.m_angularSleepingThreshold = 1.0f;
    info.m_additionalDamping = false;
    m_body = new btRigidBody(info);
    m_body->setUserPointer(const_cast<ZQBodyOwner*>(owner));
    m_body->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    if (!world) return;
    m_world.set(world);
    world->addRigidBody(m_body, kGroup, kMask);
}

void ZQStaticBody::leaveWorld() {
    if (ZQDiscreteDynamicsWorld* world = m_world.get(); world && m_body) world->removeRigidBody(m_body);
    m_world.set(nullptr);
}
