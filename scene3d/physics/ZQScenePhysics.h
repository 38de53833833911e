#pragma once

#include <vector>

#include "engine/math/Vec3.h"
#include "scene3d/physics/ZQBullet.h"
#include "scene3d/physics/ZQCollisionGroup.h"

class ZQDiscreteDynamicsWorld;
class ZQOverlapFilterCallback;

// The physics of one 3D scene: the Bullet world with its broadphase, dispatcher, solver,
// the ghost pair callback that lets sensors keep their own pair lists, and the overlap
// filter. After each step the contacts are handed to the components that own the touching
// objects: sensor overlaps to collision components, contact manifolds between rigid bodies
// to physics components.
//
// A contact that its physics component knew at the last step is taken as the walk meets
// it, which signals nothing: in a scene at rest that is every contact, at every step. The
// others are collected and delivered after the walk: a receiver may then remove a body,
// switch a sensor off or rebuild a shape (which frees Bullet's manifolds) without the walk
// ever reading freed memory. Manifolds without contact points are not contacts.
//
// Bullet's pools of contact pairs are filled as the first object enters the world: a scene
// that has no body (a menu's) does not hold them.
class ZQScenePhysics {
public:
    ZQScenePhysics(const cocos2d::Vec3& gravity, float timeWarp, float subSteps);
    ~ZQScenePhysics();
    ZQScenePhysics(const ZQScenePhysics&) = delete;
    ZQScenePhysics& operator=(const ZQScenePhysics&) = delete;

    ZQDiscreteDynamicsWorld* world() const { return m_world; }
    btDefaultCollisionConfiguration* configuration() const { return m_configuration; }
    // One step of the world, then its contacts.
    void step(float dt);
    void dispatchContacts();

private:
    // A manifold whose points are not yet copied for a delivery.
    static constexpr size_t kNotCopied = static_cast<size_t>(-1);
    struct Delivery {
        const ZQBodyOwner* receiver;
        const ZQBodyOwner* other;
        size_t firstPoint;
        size_t pointCount;  // 0 for a sensor overlap
    };
    void collectSensorOverlaps();
    void collectBodyContacts();
    // A body contact for the delivery after the walk; the manifold's points are copied
    // once for both of its sides (`first` says where, kNotCopied before).
    void queueContact(const ZQBodyOwner* receiver, const ZQBodyOwner* other, const btPersistentManifold& manifold,
                      size_t& first);

    btBroadphaseInterface* m_broadphase = nullptr;
    btDefaultCollisionConfiguration* m_configuration = nullptr;
    btCollisionDispatcher* m_dispatcher = nullptr;
    btGhostPairCallback* m_ghostPairCallback = nullptr;
    ZQOverlapFilterCallback* m_overlapFilter = nullptr;
    btSequentialImpulseConstraintSolver* m_solver = nullptr;
    ZQDiscreteDynamicsWorld* m_world = nullptr;

    // Reused by every dispatch, so a steady state allocates nothing.
    btManifoldArray m_manifolds;
    std::vector<Delivery> m_deliveries;
    std::vector<btManifoldPoint> m_points;
};
