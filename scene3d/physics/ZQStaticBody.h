#pragma once

#include "scene3d/physics/ZQBullet.h"
#include "scene3d/physics/ZQCollisionGroup.h"
#include "scene3d/physics/ZQPhysicsWorldLink.h"

// The fixed body of a scene part that is not a component (the ground, a piece of track):
// mass 0, friction 0.5, restitution 0.5, group "static body", meeting dynamic bodies and
// sensors. It owns its body and shape and leaves the world no later than it goes, so the
// world never holds a body whose owner record is gone; when the world goes first, the body
// leaves it as it goes (the owner may outlive its scene's world, in whatever order the two
// are released).
class ZQStaticBody {
public:
    ZQStaticBody() = default;
    ~ZQStaticBody();
    ZQStaticBody(const ZQStaticBody&) = delete;
    ZQStaticBody& operator=(const ZQStaticBody&) = delete;

    // Builds the body over `shape` (taken over, freed with destroyCollisionShape) and adds it
    // to `world` (none: the body is built but stays out of any world). The motion state, when
    // given, places the body at its start; without one the body sits at `start`.
    void create(ZQDiscreteDynamicsWorld* world, btCollisionShape* shape, btMotionState* motionState,
                const btTransform& start, const ZQBodyOwner* owner);
    void leaveWorld();

    btRigidBody* body() const { return m_body; }
    btCollisionShape* shape() const { return m_shape; }
    ZQDiscreteDynamicsWorld* world() const { return m_world.get(); }

    static constexpr int kGroup = kStaticBody;
    static constexpr int kMask = kDynamicBody | kSensor;

private:
    btCollisionShape* m_shape = nullptr;
    btRigidBody* m_body = nullptr;
    ZQPhysicsWorldLink m_world{[this](ZQDiscreteDynamicsWorld&) { leaveWorld(); }};
};
