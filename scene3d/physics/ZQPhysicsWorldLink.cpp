/*
 * Keeps link and world list in step: a link leaves its old world's list before it joins another.
 */
#include "scene3d/physics/ZQPhysicsWorldLink.h"

#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"

void ZQPhysicsWorldLink::set(ZQDiscreteDynamicsWorld* world) {
    if (world == m_world) return;
    if (m_world) m_world->forgetLink(this);
    m_world = world;
    if (m_world) m_world->keepLink(this);
}

void ZQPhysicsWorldLink::worldGoing() {
    if (m_world && m_farewell) m_farewell(*m_world);
    set(nullptr);
}
