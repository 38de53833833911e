#pragma once

#include <memory>
#include <vector>

#include "scene3d/ZQJsObject.h"
#include "scene3d/physics/ZQBullet.h"

class ZQComponent;
class ZQEntityAssetCc;
class ZQPhysicsWorldLink;
class ZQModel;

// What a world query hit: the physics components' bodies and the collision components'
// sensors, in the order Bullet reported them; the point is zero for sphere queries.
struct ZQPhysicsHit {
    // A physics component in `bodies`, a collision component in `sensors`.
    ZQComponent* component = nullptr;
    btVector3 point{0, 0, 0};
};
struct ZQPhysicsHits {
    std::vector<ZQPhysicsHit> bodies;
    std::vector<ZQPhysicsHit> sensors;
};

// The physics world of a 3D scene, in physics units (one is 50 scene units). Besides
// Bullet's own world it has a time warp (a factor on the step time) and a number of
// sub-steps per scene step, both of which scripts may set; values that would stall or
// poison the world are refused or clamped. Queries test a sphere or a ray against the
// world, filtered by an asset (bodies and sensors of entities showing it), an entity, or a
// group and mask. It owns none of the four Bullet parts it is built on, nor the objects in
// it; those who hold on to it from outside (static bodies, entities) do so through links,
// which it lets go of before it goes. Scripts see it as "Physics World". Main thread only;
// queries run between steps.
class ZQDiscreteDynamicsWorld : public btDiscreteDynamicsWorld, public ZQJsObject {
public:
    // Sub-steps beyond this make one scene step cost more than a frame.
    static constexpr float kMaxSubSteps = 64.0f;

    ZQDiscreteDynamicsWorld(btCollisionDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                            btConstraintSolver* solver, btCollisionConfiguration* configuration);
    ~ZQDiscreteDynamicsWorld() override;

    // One scene step of dt seconds: time warp x dt in at most `sub steps` fixed steps of
    // time warp x dt / sub steps (below one sub-step: one step of the whole time).
    void step(float dt);

    float timeWarp() const { return m_timeWarp; }
    float subSteps() const { return m_subSteps; }
    // A negative or non-finite time warp is refused (the old one stays), as is a NaN
    // number of sub-steps; others are clamped into 0 .. kMaxSubSteps. True when taken.
    bool setTimeWarp(float timeWarp);
    bool setSubSteps(float subSteps);
    // The pull on every dynamic body that takes the world's gravity, sleeping ones
    // included, which wake to feel it (Bullet alone reaches only bodies awake now: a crate
    // at rest would keep the old pull). A non-finite component would poison every body:
    // refused, false.
    bool changeGravity(const btVector3& gravity);

    // Whether anything of the target touches the sphere.
    bool checkSphere(const btVector3& position, float radius, const std::shared_ptr<ZQModel>& asset);
    bool checkSphere(const btVector3& position, float radius, ZQEntityAssetCc* entity);
    bool checkSphere(const btVector3& position, float radius, int mask, int group);
    // Everything of the target the sphere touches, once per contact point.
    ZQPhysicsHits sphereCollisions(const btVector3& position, float radius, const std::shared_ptr<ZQModel>& asset);
    ZQPhysicsHits sphereCollisions(const btVector3& position, float radius, ZQEntityAssetCc* entity);
    ZQPhysicsHits sphereCollisions(const btVector3& position, float radius, int mask, int group);
    // Everything of the target the segment crosses, with the crossing points.
    ZQPhysicsHits rayCollisions(const btVector3& from, const btVector3& to, const std::shared_ptr<ZQModel>& asset);
    ZQPhysicsHits rayCollisions(const btVector3& from, const btVector3& to, ZQEntityAssetCc* entity);
    ZQPhysicsHits rayCollisions(const btVector3& from, const btVector3& to, int mask, int group);

    // Ghost objects (sensors) are counted as they come and go: a world without any needs no
    // walk over its objects for sensor overlaps after each step.
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    bool hasGhostObjects() const { return m_ghostObjects > 0; }

    // Who a query target is.
    struct Target {
        int group = 0;
        int mask = 0;
        std::shared_ptr<ZQModel> asset;
        ZQEntityAssetCc* entity = nullptr;
    };

private:
    friend class ZQPhysicsWorldLink;
    void keepLink(ZQPhysicsWorldLink* link);
    void forgetLink(ZQPhysicsWorldLink* link);

    bool checkSphere(const btVector3& position, float radius, const Target& target);
    ZQPhysicsHits sphereCollisions(const btVector3& position, float radius, const Target& target);
    ZQPhysicsHits rayCollisions(const btVector3& from, const btVector3& to, const Target& target);

    float m_timeWarp = 1.0f;
    float m_subSteps = 1.0f;
    std::vector<ZQPhysicsWorldLink*> m_links;
    int m_ghostObjects = 0;
};

// Whether a query target takes an object: the owner record's component belongs to the
// target entity or shows the target asset, else the group/mask test.
bool zqQueryTargetTakes(const ZQDiscreteDynamicsWorld::Target& target, const btCollisionObject* object,
                        int objectGroup, int objectMask);
