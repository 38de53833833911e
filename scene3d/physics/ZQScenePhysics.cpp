#include "scene3d/physics/ZQScenePhysics.h"

#include "scene3d/physics/ZQContactListener.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "scene3d/physics/ZQOverlapFilterCallback.h"

namespace {

// Contact manifolds and collision algorithms Bullet keeps ready in its pools.
constexpr int kPooledPairs = 512;

}  // namespace

ZQScenePhysics::ZQScenePhysics(const cocos2d::Vec3& gravity, float timeWarp, float subSteps) {
    m_broadphase = new btDbvtBroadphase();
    // Bullet's pools would hold 4096 contact manifolds and as many collision algorithms from
    // the start (4 MB a world, all written at once); a game's scene has far fewer pairs
    // touching. Past its pools Bullet takes what it needs from the heap, so nothing is lost.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kPooledPairs;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kPooledPairs;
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
        // Two sleeping bodies keep the points they had: the receivers keep theirs too, and
        // one that knows the contact already takes it at once.
        const bool resting = !body0->isActive() && !body1->isActive();
        const size_t points = static_cast<size_t>(manifold->getNumContacts());
        if (resting) {
            if (to0 && !owner0->physics->onRestingContact(owner1)) m_deliveries.push_back({owner0, owner1, kUnchangedPoints, points});
            if (to1 && !owner1->physics->onRestingContact(owner0)) m_deliveries.push_back({owner1, owner0, kUnchangedPoints, points});
            continue;
        }
        const size_t first = m_points.size();
        for (int c = 0; c < manifold->getNumContacts(); ++c) m_points.push_back(manifold->getContactPoint(c));
        if (to0) m_deliveries.push_back({owner0, owner1, first, points});
        if (to1) m_deliveries.push_back({owner1, owner0, first, points});
    }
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
        const btManifoldPoint* points =
            delivery.firstPoint == kUnchangedPoints ? nullptr : m_points.data() + delivery.firstPoint;
        delivery.receiver->physics->onContact(delivery.other, points, delivery.pointCount);
    }
}
