// The hand-over of contacts after a step, seen from the receivers: every manifold between two
// bodies reaches each side whose record names a physics component, in the dispatcher's
// order. A receiver that knew the contact takes it as the walk meets it; the others get the
// full delivery after the walk, with the manifold's points. Once such a delivery waits,
// contacts of moving bodies wait behind it, so that whoever hears its signal sees every
// contact as the hand-over in turn leaves it; contacts at rest, whose points do not change,
// are taken in the walk all the same.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "scene3d/physics/ZQCollisionGroup.h"
#include "scene3d/physics/ZQContactListener.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "scene3d/physics/ZQScenePhysics.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

class ZQContactHandOverTest : public zqtest::HeadlessEngineTest {};

// A body that writes down what it is handed, and knows the contacts it is told it knows.
class Receiver final : public ZQBodyContactListener {
public:
    using Names = std::map<const ZQBodyOwner*, std::string>;
    Receiver(std::string name, const Names& names, std::vector<std::string>& log)
        : m_name(std::move(name)), m_names(names), m_log(log) {
        record.physics = this;
    }
    ZQComponent* listeningComponent() override { return nullptr; }
    int affectedAsset() const override { return zqaffected::kAll; }
    void forgetContacts() override {}
    btRigidBody* rigidBody() const override { return nullptr; }
    bool onKnownContact(const ZQBodyOwner* other, const btManifoldPoint* points, size_t count) override {
        const bool knows = known.count(other) != 0;
        m_log.push_back(m_name + " takes " + nameOf(other) + pointsOf(points, count) + (knows ? "" : ": unknown"));
        return knows;
    }
    void onContact(const ZQBodyOwner* other, const btManifoldPoint* points, size_t count) override {
        m_log.push_back(m_name + " is given " + nameOf(other) + pointsOf(points, count));
    }

    ZQBodyOwner record;
    std::set<const ZQBodyOwner*> known;

private:
    std::string nameOf(const ZQBodyOwner* other) const {
        const auto found = m_names.find(other);
        return found == m_names.end() ? "?" : found->second;
    }
    // Each manifold's points carry its number as their impulse.
    static std::string pointsOf(const btManifoldPoint* points, size_t count) {
        if (!points) return " at rest";
        return " (manifold " + std::to_string(static_cast<int>(points[0].m_appliedImpulse)) + ", " +
               std::to_string(count) + " points)";
    }

    std::string m_name;
    const Names& m_names;
    std::vector<std::string>& m_log;
};

// A collision object that is never added to the world: the manifolds name it.
struct Body {
    Body(const ZQBodyOwner* owner, bool asleep) : body(0.0f, nullptr, &shape) {
        body.setUserPointer(const_cast<ZQBodyOwner*>(owner));
        if (asleep) body.setActivationState(ISLAND_SLEEPING);
    }
    btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
    btRigidBody body;
};

TEST_F(ZQContactHandOverTest, KnownContactsAreTakenInTheWalkUntilADeliveryWaits) {
    std::vector<std::string> log;
    Receiver::Names names;
    Receiver a("A", names, log), b("B", names, log), c("C", names, log), d("D", names, log), e("E", names, log);
    ZQBodyOwner ground;
    names = {{&a.record, "A"}, {&b.record, "B"},  {&c.record, "C"},
             {&d.record, "D"}, {&e.record, "E"}, {&ground, "the ground"}, {nullptr, "nothing"}};
    // What each knew at the last step; nothing from no record is news either.
    a.known = {&b.record, &d.record, &ground, nullptr};
    b.known = {&a.record, &d.record};
    c.known = {&a.record};
    d.known = {&a.record, &b.record};
    Body bodyA(&a.record, false), bodyB(&b.record, true), bodyC(&c.record, false), bodyD(&d.record, true),
        bodyE(&e.record, true), bodyGround(&ground, true), stranger(nullptr, false);
    // A sensor whose record would name a physics component: its manifolds are still none of
    // the bodies'.
    btPairCachingGhostObject sensor;
    btSphereShape sensorShape(1.0f);
    sensor.setCollisionShape(&sensorShape);
    sensor.setUserPointer(&a.record);

    ZQScenePhysics physics(cocos2d::Vec3(0, -9.8f, 0), 1.0f, 1.0f);
    btDispatcher* dispatcher = physics.world()->getDispatcher();
    std::vector<btPersistentManifold*> manifolds;
    // Manifold n (numbered from 1) between two objects, with `points` points.
    const auto touch = [&](const btCollisionObject& first, const btCollisionObject& second, int points) {
        btPersistentManifold* manifold = dispatcher->getNewManifold(&first, &second);
        for (int i = 0; i < points; ++i) {
            btManifoldPoint point(btVector3(0, 0, static_cast<float>(i)), btVector3(0, 0, static_cast<float>(i)),
                                  btVector3(0, 1, 0), -0.01f);
            point.m_appliedImpulse = static_cast<float>(manifolds.size() + 1);
            manifold->addManifoldPoint(point);
        }
        manifolds.push_back(manifold);
    };
    touch(bodyA.body, bodyB.body, 2);       // 1: known to both, A moves
    touch(bodyA.body, stranger.body, 1);    // 2: a body without a record
    touch(bodyGround.body, bodyA.body, 1);  // 3: the ground names no component
    touch(bodyA.body, bodyC.body, 0);       // 4: no points, no contact
    touch(sensor, bodyB.body, 1);           // 5: a sensor's
    touch(bodyA.body, bodyC.body, 3);       // 6: new to A, which will signal
    touch(bodyD.body, bodyA.body, 1);       // 7: known to both, but a delivery waits
    touch(bodyB.body, bodyD.body, 2);       // 8: both asleep: taken in the walk all the same
    touch(bodyE.body, bodyB.body, 1);       // 9: asleep, new to both: delivered with its points

    physics.dispatchContacts();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "A takes B (manifold 1, 2 points)",
                       "B takes A (manifold 1, 2 points)",
                       "A takes nothing (manifold 2, 1 points)",
                       "A takes the ground (manifold 3, 1 points)",
                       "A takes C (manifold 6, 3 points): unknown",
                       "B takes D at rest",
                       "D takes B at rest",
                       "E takes B at rest: unknown",
                       "B takes E at rest: unknown",
                       "A is given C (manifold 6, 3 points)",
                       "C is given A (manifold 6, 3 points)",
                       "D is given A (manifold 7, 1 points)",
                       "A is given D (manifold 7, 1 points)",
                       "E is given B (manifold 9, 1 points)",
                       "B is given E (manifold 9, 1 points)",
                   }));
    for (btPersistentManifold* manifold : manifolds) dispatcher->releaseManifold(manifold);
}

}  // namespace
