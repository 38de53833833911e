/*
 * Wraps Bullet's discrete world with scaled stepping, gravity that reaches sleeping bodies, and
 * sphere and ray queries. Each public query overload packs its filter into a Target and calls the
 * private overload, which runs a Bullet test with a callback. The callback asks zqQueryTargetTakes
 * about each candidate before the exact test; the queries that return hits then sort the objects
 * by owner record into bodies and sensors. Apart from the two step settings, the world keeps a
 * count of the ghost objects in it and a list of links, which the destructor empties before
 * Bullet's part is torn down.
 */
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"

#include <algorithm>
#include <cmath>

#include "scene3d/ZQComponent.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/physics/ZQCollisionGroup.h"
#include "scene3d/physics/ZQContactListener.h"
#include "scene3d/physics/ZQPhysicsWorldLink.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelEntityAsset.h"

namespace {

using Target = ZQDiscreteDynamicsWorld::Target;

// The mask kPhysicsBody is what sends zqQueryTargetTakes to its asset comparison; the group 1
// plays no part there.
Target assetTarget(const std::shared_ptr<ZQModel>& asset) { return {1, kPhysicsBody, asset, nullptr}; }
Target entityTarget(ZQEntityAssetCc* entity) { return {1, zqbt::kAllGroups, nullptr, entity}; }
// Takes the mask first, as the public overloads do, while Target starts with the group, so the two
// swap places here.
Target filterTarget(int mask, int group) { return {group, mask, nullptr, nullptr}; }

// The component an owner record names for queries: the physics component, else the
// collision component; null for path pieces and the ground.
ZQComponent* queriedComponent(const ZQBodyOwner* owner) {
    if (!owner) return nullptr;
    if (owner->physics) return owner->physics->listeningComponent();
    return owner->collision ? owner->collision->listeningComponent() : nullptr;
}

// Objects without an owner record, or whose record names neither component (path pieces, the
// ground), are dropped, so a query can touch something and still return empty lists. A record with
// both components counts as a body.
void sortHit(const btCollisionObject* object, const btVector3& point, ZQPhysicsHits& hits) {
    const ZQBodyOwner* owner = zqbt::ownerOf(object->getUserPointer());
    if (!owner) return;
    if (owner->physics) hits.bodies.push_back({owner->physics->listeningComponent(), point});
    else if (owner->collision) hits.sensors.push_back({owner->collision->listeningComponent(), point});
}

// A sphere for one query, never added to the world.
struct QuerySphere {
    // Declared before the ghost, which keeps a pointer to it: members are destroyed in reverse
    // order, so the shape outlives its user.
    btSphereShape shape;
    btPairCachingGhostObject ghost;
    QuerySphere(const btVector3& position, float radius) : shape(radius) {
        ghost.setCollisionShape(&shape);
        ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
    }
};

// Answers only yes or no. After the first contact needsCollision turns down every further
// candidate, which spares the exact tests for the rest of the walk.
struct CollisionCheckCallback : btCollisionWorld::ContactResultCallback {
    explicit CollisionCheckCallback(const Target& t) : target(t) {
        m_collisionFilterGroup = t.group;
        m_collisionFilterMask = t.mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (hit) return false;
        return zqQueryTargetTakes(target, static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                  proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        hit = true;
        return 0;
    }
    Target target;
    bool hit = false;
};

// Collects one entry per contact point, so an object touching the sphere at three points is listed
// three times.
struct MultiCollisionCallback : btCollisionWorld::ContactResultCallback {
    MultiCollisionCallback(const Target& t, const btCollisionObject* query) : target(t), ghost(query) {
        m_collisionFilterGroup = t.group;
        m_collisionFilterMask = t.mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return zqQueryTargetTakes(target, static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                  proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet may pass the query sphere on either side of the pair, so the object hit is
        // whichever one is not the ghost.
        const btCollisionObject* other = a->getCollisionObject() == ghost ? b->getCollisionObject()
                                                                          : a->getCollisionObject();
        hits.push_back(other);
        return 0;
    }
    Target target;
    const btCollisionObject* ghost;
    std::vector<const btCollisionObject*> hits;
};

struct RayTestCallback : btCollisionWorld::RayResultCallback {
    RayTestCallback(const Target& t, const btVector3& start, const btVector3& end) : target(t), from(start), to(end) {
        m_collisionFilterGroup = t.group;
        m_collisionFilterMask = t.mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return zqQueryTargetTakes(target, static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                  proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
    }
    // 1 keeps the closest fraction where it was, so every crossed object is reported.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        // The fraction runs from 0 at the start to 1 at the end: from (0, 0, 0) to (10, 0, 0), a
        // fraction of 0.25 gives the point (2.5, 0, 0).
        const btScalar f = result.m_hitFraction;
        hits.emplace_back(result.m_collisionObject, from * (1 - f) + to * f);
        return 1;
    }
    Target target;
    btVector3 from;
    btVector3 to;
    std::vector<std::pair<const btCollisionObject*, btVector3>> hits;
};

}  // namespace

// The tests go from the narrowest down and the first that applies decides alone: a target with an
// entity never reaches the asset or group test.
bool zqQueryTargetTakes(const Target& target, const btCollisionObject* object, int objectGroup, int objectMask) {
    const ZQBodyOwner* owner = object ? zqbt::ownerOf(object->getUserPointer()) : nullptr;
    if (target.entity) {
        ZQComponent* component = queriedComponent(owner);
        return component && component->entity() == target.entity;
    }
    // Only a mask equal to kPhysicsBody, with no other bit set, chooses the asset test. A null
    // asset, or an entity that shows no model, takes nothing.
    if (target.mask == kPhysicsBody) {
        ZQComponent* component = queriedComponent(owner);
        ZQEntityAssetCc* entity = component ? component->entity() : nullptr;
        const auto model = entity ? entity->entityAssetModel() : nullptr;
        return model && target.asset && model->asset().get() == target.asset.get();
    }
    // Both sides must agree, as in Bullet's own filter. A target of group 1 and mask 2 takes an
    // object of group 2 and mask 1, but not one of group 2 and mask 4.
    return (objectGroup & target.mask) != 0 && (objectMask & target.group) != 0;
}

ZQDiscreteDynamicsWorld::ZQDiscreteDynamicsWorld(btCollisionDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                                 btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    createJsObject(ZQJsClassId::kPhysicsWorld, this);
}

// Each farewell may reach into the world, for instance to take a body out, so this has to happen
// in the destructor's body, before the base class goes. The loop reads the list afresh on each
// turn because worldGoing removes the link from it, and a farewell may remove others too; an
// iterator would not survive that.
ZQDiscreteDynamicsWorld::~ZQDiscreteDynamicsWorld() {
    // While the world still stands: each link says farewell and lets go (leaving the list).
    while (!m_links.empty()) m_links.back()->worldGoing();
}

void ZQDiscreteDynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    // An object has a broadphase handle only while it is in a world. Testing for none before the
    // call and for one after it counts a ghost only when it really enters, so the count stays in
    // balance with removals.
    const bool counts = object && !object->getBroadphaseHandle() && btGhostObject::upcast(object);
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (counts && object->getBroadphaseHandle()) ++m_ghostObjects;
}

void ZQDiscreteDynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    // The mirror of the test on adding: removing a ghost that is not in a world leaves the count
    // alone, so it cannot drop below zero.
    const bool counts = object && object->getBroadphaseHandle() && btGhostObject::upcast(object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    if (counts && !object->getBroadphaseHandle()) --m_ghostObjects;
}

void ZQDiscreteDynamicsWorld::keepLink(ZQPhysicsWorldLink* link) { m_links.push_back(link); }

void ZQDiscreteDynamicsWorld::forgetLink(ZQPhysicsWorldLink* link) {
    // Erases by value, so a link that is not in the list changes nothing. The order of the other
    // links is kept.
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

void ZQDiscreteDynamicsWorld::step(float dt) {
    const float timeStep = m_timeWarp * dt;
    // Truncates, so 0.5 sub-steps become 0, which makes Bullet take one variable step of the whole
    // time and ignore the fixed step.
    const int maxSubSteps = static_cast<int>(m_subSteps);
    // With a warp of 1, 4 sub-steps and a dt of 0.02, the fixed step is 0.005 and at most 4 of
    // them run. The test for zero avoids a division by zero; the dt used instead has no effect,
    // since no sub-steps means a variable step.
    const float fixedStep = m_subSteps > 0.0f ? (1.0f / m_subSteps) * m_timeWarp * dt : dt;
    stepSimulation(timeStep, maxSubSteps, fixedStep);
}

bool ZQDiscreteDynamicsWorld::setTimeWarp(float timeWarp) {
    if (!std::isfinite(timeWarp) || timeWarp < 0.0f) return false;
    m_timeWarp = timeWarp;
    return true;
}

bool ZQDiscreteDynamicsWorld::setSubSteps(float subSteps) {
    // NaN needs its own test because both comparisons below are false for it and would let it
    // through. Infinity is clamped like other numbers: 100 and infinity both become 64, and -3
    // becomes 0.
    if (std::isnan(subSteps)) return false;
    m_subSteps = subSteps < 0.0f ? 0.0f : (subSteps > kMaxSubSteps ? kMaxSubSteps : subSteps);
    return true;
}

bool ZQDiscreteDynamicsWorld::changeGravity(const btVector3& gravity) {
    if (!std::isfinite(gravity.x()) || !std::isfinite(gravity.y()) || !std::isfinite(gravity.z())) return false;
    setGravity(gravity);
    // Bullet's setGravity stores the value for bodies added later but passes it on only to active
    // ones, so this loop covers the sleepers as well.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // Kinematic bodies are moved by their owner, not by forces, and bodies with the flag keep
        // the gravity they were given.
        if (body->isKinematicObject() || (body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) continue;
        body->setGravity(gravity);
        body->activate();
    }
    return true;
}

bool ZQDiscreteDynamicsWorld::checkSphere(const btVector3& position, float radius, const Target& target) {
    QuerySphere sphere(position, radius);
    CollisionCheckCallback callback(target);
    // contactTest works out the sphere's bounds from its shape and transform, so the ghost needs
    // no place in the world and leaves nothing behind.
    contactTest(&sphere.ghost, callback);
    return callback.hit;
}

ZQPhysicsHits ZQDiscreteDynamicsWorld::sphereCollisions(const btVector3& position, float radius, const Target& target) {
    QuerySphere sphere(position, radius);
    MultiCollisionCallback callback(target, &sphere.ghost);
    contactTest(&sphere.ghost, callback);
    ZQPhysicsHits hits;
    // A contact test yields no single crossing point, so each hit carries zero.
    for (const btCollisionObject* object : callback.hits) sortHit(object, btVector3(0, 0, 0), hits);
    return hits;
}

ZQPhysicsHits ZQDiscreteDynamicsWorld::rayCollisions(const btVector3& from, const btVector3& to, const Target& target) {
    RayTestCallback callback(target, from, to);
    // Hits come in the order of Bullet's walk, not by distance; a caller after the nearest one
    // must compare the points.
    rayTest(from, to, callback);
    ZQPhysicsHits hits;
    for (const auto& [object, point] : callback.hits) sortHit(object, point, hits);
    return hits;
}

bool ZQDiscreteDynamicsWorld::checkSphere(const btVector3& position, float radius,
                                          const std::shared_ptr<ZQModel>& asset) {
    return checkSphere(position, radius, assetTarget(asset));
}
bool ZQDiscreteDynamicsWorld::checkSphere(const btVector3& position, float radius, ZQEntityAssetCc* entity) {
    return checkSphere(position, radius, entityTarget(entity));
}
// Mask and group are both ints, so swapped arguments compile without complaint; the mask comes
// first here and in the other two filter overloads.
bool ZQDiscreteDynamicsWorld::checkSphere(const btVector3& position, float radius, int mask, int group) {
    return checkSphere(position, radius, filterTarget(mask, group));
}
ZQPhysicsHits ZQDiscreteDynamicsWorld::sphereCollisions(const btVector3& position, float radius,
                                                        const std::shared_ptr<ZQModel>& asset) {
    return sphereCollisions(position, radius, assetTarget(asset));
}
ZQPhysicsHits ZQDiscreteDynamicsWorld::sphereCollisions(const btVector3& position, float radius,
                                                        ZQEntityAssetCc* entity) {
    return sphereCollisions(position, radius, entityTarget(entity));
}
ZQPhysicsHits ZQDiscreteDynamicsWorld::sphereCollisions(const btVector3& position, float radius, int mask, int group) {
    return sphereCollisions(position, radius, filterTarget(mask, group));
}
ZQPhysicsHits ZQDiscreteDynamicsWorld::rayCollisions(const btVector3& from, const btVector3& to,
                                                     const std::shared_ptr<ZQModel>& asset) {
    return rayCollisions(from, to, assetTarget(asset));
}
ZQPhysicsHits ZQDiscreteDynamicsWorld::rayCollisions(const btVector3& from, const btVector3& to,
                                                     ZQEntityAssetCc* entity) {
    return rayCollisions(from, to, entityTarget(entity));
}
ZQPhysicsHits ZQDiscreteDynamicsWorld::rayCollisions(const btVector3& from, const btVector3& to, int mask,
                                                     int group) {
    return rayCollisions(from, to, filterTarget(mask, group));
}
