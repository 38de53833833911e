#include "scene3d/physics/ZQScenePhysics.h"

#include <LinearMath/btPoolAllocator.h>

#include <new>

#include "scene3d/physics/ZQContactListener.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "scene3d/physics/ZQOverlapFilterCallback.h"

namespace {

// Contact manifolds and collision algorithms Bullet keeps ready in its pools.
constexpr int kPooledPairs = 512;
// Bullet's smallest pool (it cannot make one of none).
constexpr int kEmptyPool = 1;

// Makes a pool nothing draws on yet hold `count` elements of its size. The pool stays where
// it is, as the dispatcher keeps its address.
void fillPool(btPoolAllocator* pool, int count) {
    if (!pool || pool->getUsedCount() != 0 || pool->getMaxCount() >= count) return;
    const int size = pool->getElementSize();
    pool->~btPoolAllocator();
    new (pool) btPoolAllocator(size, count);
}

}  // namespace

ZQScenePhysics::ZQScenePhysics(const cocos2d::Vec3& gravity, float timeWarp, float subSteps) {
    m_broadphase = new btDbvtBroadphase();
    // Bullet's pools would hold 4096 contact manifolds and as many collision algorithms from
    // the start (4 MB a world, all written at once); a game's scene has far fewer pairs
    // touching, and one without bodies none. They start empty and take kPooledPairs as the
    // first object enters. Past its pools Bullet takes what it needs from the heap, so
    // nothing is lost.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kEmptyPool;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kEmptyPool;
    m_configuration = new btDefaultCollisionConfiguration(pools);
    m_dispatcher = new btCollisionDispatcher(m_configuration);
    m_ghostPairCallback = new btGhostPairCallback();
    m_overlapFilter = new ZQOverlapFilterCallback();
    m_solver = new btSequentialImpulseConstraintSolver();
    m_world = new ZQDiscreteDynamicsWorld(m_dispatcher, m_broadphase, m_solver, m_configuration);
    m_world->setGravity(zqbt::toBt(gravity));
    m_world->setTimeWarp(timeWarp);
    m_world->setSubSteps(subSteps);
    btOverlappingPairCache* pairs = m_broadphase->getOverlappingPairCache();
    pairs->setInternalGhostPairCallback(m_ghostPairCallback);
    pairs->setOverlapFilterCallback(m_overlapFilter);
    m_world->setOnFirstObject([configuration = m_configuration] {
        fillPool(configuration->getPersistentManifoldPool(), kPooledPairs);
        fillPool(configuration->getCollisionAlgorithmPool(), kPooledPairs);
    });
}

ZQScenePhysics::~ZQScenePhysics() {
    delete m_world;
    delete m_solver;
    delete m_dispatcher;
    delete m_configuration;
    delete m_broadphase;
    delete m_ghostPairCallback;
    delete m_overlapFilter;
}

void ZQScenePhysics::step(float dt) {
    m_world->step(dt);
    dispatchContacts();
}

void ZQScenePhysics::collectSensorOverlaps() {
    if (!m_world->hasGhostObjects()) return;
    btOverlappingPairCache* worldPairs = m_world->getPairCache();
    const btCollisionObjectArray& objects = m_world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btGhostObject* ghost = btGhostObject::upcast(objects[i]);
        auto* caching = dynamic_cast<btPairCachingGhostObject*>(ghost);
        if (!caching) continue;
        const ZQBodyOwner* receiver = zqbt::ownerOf(ghost->getUserPointer());
        if (!receiver || !receiver->collision) continue;
        btBroadphasePairArray& pairs = caching->getOverlappingPairCache()->getOverlappingPairArray();
        for (int p = 0; p < pairs.size(); ++p) {
            btBroadphasePair* pair = worldPairs->findPair(pairs[p].m_pProxy0, pairs[p].m_pProxy1);
            if (!pair || !pair->m_algorithm) continue;
            m_manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(m_manifolds);
            for (int m = 0; m < m_manifolds.size(); ++m) {
                const btPersistentManifold* manifold = m_manifolds[m];
                bool touching = false;
                for (int c = 0; c < manifold->getNumContacts() && !touching; ++c)
                    touching = manifold->getContactPoint(c).getDistance() < 0.0f;
                if (!touching) continue;
                const btCollisionObject* other = manifold->getBody0() == ghost ? manifold->getBody1()
                                                                               : manifold->getBody0();
                const ZQBodyOwner* otherOwner = other ? zqbt::ownerOf(other->getUserPointer()) : nullptr;
                if (otherOwner) m_deliveries.push_back({receiver, otherOwner, 0, 0});
            }
        }
    }
}

void ZQScenePhysics::collectBodyContacts() {
    const int count = m_dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = m_dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* body0 = manifold->getBody0();
        const btCollisionObject* body1 = manifold->getBody1();
        if (btGhostObject::upcast(body0) || btGhostObject::upcast(body1)) continue;
        if (manifold->getNumContacts() == 0) continue;
        const ZQBodyOwner* owner0 = zqbt::ownerOf(body0->getUserPointer());
        const ZQBodyOwner* owner1 = zqbt::ownerOf(body1->getUserPointer());
        const bool to0 = owner0 && owner0->physics;
        const bool to1 = owner1 && owner1->physics;
        if (!to0 && !to1) continue;
        // Two sleeping bodies keep the points they had, and so do their receivers.
        const bool resting = !body0->isActive() && !body1->isActive();
        const btManifoldPoint* points = resting ? nullptr : &manifold->getContactPoint(0);
        const size_t pointCount = static_cast<size_t>(manifold->getNumContacts());
        // Taken at once when the receiver knows the contact, unless a delivery that may
        // signal waits before it: a receiver of that signal sees every contact as the
        // hand-over in turn leaves it (points at rest are the same either way).
        size_t first = kNotCopied;
        if (to0 && !((resting || m_deliveries.empty()) && owner0->physics->onKnownContact(owner1, points, pointCount)))
            queueContact(owner0, owner1, *manifold, first);
        if (to1 && !((resting || m_deliveries.empty()) && owner1->physics->onKnownContact(owner0, points, pointCount)))
            queueContact(owner1, owner0, *manifold, first);
    }
}

void ZQScenePhysics::queueContact(const ZQBodyOwner* receiver, const ZQBodyOwner* other,
                                  const btPersistentManifold& manifold, size_t& first) {
    const size_t count = static_cast<size_t>(manifold.getNumContacts());
    if (first == kNotCopied) {
        first = m_points.size();
        for (size_t c = 0; c < count; ++c) m_points.push_back(manifold.getContactPoint(static_cast<int>(c)));
    }
    m_deliveries.push_back({receiver, other, first, count});
}

void ZQScenePhysics::dispatchContacts() {
    m_deliveries.clear();
    m_points.clear();
    collectSensorOverlaps();
    collectBodyContacts();
    for (const Delivery& delivery : m_deliveries) {
        if (delivery.pointCount == 0) {
            delivery.receiver->collision->onContact(delivery.other);
            continue;
        }
        delivery.receiver->physics->onContact(delivery.other, m_points.data() + delivery.firstPoint, delivery.pointCount);
    }
}
