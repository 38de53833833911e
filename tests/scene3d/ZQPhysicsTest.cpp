// The 3D physics in a running scene: body kinds with their groups and masks, a crate that
// falls, collides and rests, contacts that end, the affected-asset filter, sensors, contact
// delivery while receivers remove and switch things off, and joints.
#include <gtest/gtest.h>

#include <LinearMath/btPoolAllocator.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/ZQLog.h"
#include "components/ZQComponentCollision.h"
#include "components/ZQComponentPhysics3D.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityLinkerCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "scene3d/physics/ZQScenePhysics.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentCollision.h"
#include "schema/ZQModelComponentPhysics3D.h"
#include "schema/ZQModelComponentRemove.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelEntityLinker.h"
#include "schema/ZQModelScene.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttribute.h"
#include "model/ZQAttributeInt.h"
#include "schema/ZQAttributeEntityAsset.h"
#include "tests/support/ZQTestModel.h"
#include "tests/scene3d/ZQPhysicsFixture.h"

namespace {

using zqtest::setText;

class ZQPhysicsTest : public zqtest::PhysicsFixture {
protected:
    // Bodies that float where they are put, awake: the broadphase never pairs two objects
    // that both stand still, so sensors are tested against these.
    std::shared_ptr<ZQModelEntityAsset> floater(const std::string& name, const cocos2d::Vec3& at, float half) {
        zqtest::setVector(*sceneModel, "Gravity", cocos2d::Vec3(0, 0, 0));
        auto model = place(nullptr, name, at);
        auto physics = body(model, "kDynamic", "kCubeShape", cocos2d::Vec3(half, half, half));
        zqtest::setFlag(*physics, "Always Active", true);
        return model;
    }
    // A wide static floor whose top is at y 0.5, and a one-unit crate above it.
    std::shared_ptr<ZQModelEntityAsset> floor() {
        auto model = place(nullptr, "Floor", cocos2d::Vec3(0, 0, 0));
        body(model, "kStatic", "kCubeShape", cocos2d::Vec3(10, 0.5f, 10));
        return model;
    }
    std::shared_ptr<ZQModelEntityAsset> crate(const std::string& name, const cocos2d::Vec3& at) {
        auto model = place(nullptr, name, at);
        body(model, "kDynamic", "kCubeShape", cocos2d::Vec3(0.5f, 0.5f, 0.5f));
        return model;
    }
    static int group(const ZQComponentPhysics3D* physics) {
        return physics->rigidBody()->getBroadphaseHandle()->m_collisionFilterGroup;
    }
    static int mask(const ZQComponentPhysics3D* physics) {
        return physics->rigidBody()->getBroadphaseHandle()->m_collisionFilterMask;
    }
};

TEST_F(ZQPhysicsTest, BodyKindsGetTheirGroupsMasksAndFlags) {
    struct Case {
        const char* type;
        const char* affected;
        int group;
        int mask;
        int flags;
    };
    const Case cases[] = {
        {"kDynamic", "0", 9, 7, 0},
        {"kStatic", "0", 10, 5, 1},
        {"kKinematic", "0", 10, 5, 3},
        {"kSomethingElse", "0", 10, 5, 1},
        {"kDynamic", "kNone", 9, 4, 0},
        {"kDynamic", "-1", 9, 20, 0},
        {"kDynamic", "-4", 9, 132, 0},
        {"kStatic", "-5", 10, 14, 1},
        {"kDynamic", "junk", 9, 7, 0},
    };
    std::vector<std::shared_ptr<ZQModelEntityAsset>> placed;
    int n = 0;
    for (const Case& c : cases) {
        auto model = place(nullptr, "Body" + std::to_string(n), cocos2d::Vec3(static_cast<float>(n) * 5, 0, 0));
        auto physics = body(model, c.type, "kSphereShape", cocos2d::Vec3(1, 1, 1));
        setText(*physics, "Affected Asset", c.affected);
        placed.push_back(model);
        ++n;
    }
    auto enemy = place(nullptr, "Enemy", cocos2d::Vec3(0, 50, 0));
    body(enemy, "kDynamic", "kSphereShape", cocos2d::Vec3(1, 1, 1));
    static_cast<ZQAttributeString*>(enemy->asset()->attribute("Collision Group"))->setValue("-1");
    open();
    steps(1);
    for (size_t i = 0; i < placed.size(); ++i) {
        ZQComponentPhysics3D* physics = physicsOf(placed[i]);
        ASSERT_NE(physics, nullptr) << i;
        ASSERT_NE(physics->rigidBody(), nullptr) << i;
        EXPECT_EQ(group(physics), cases[i].group) << cases[i].type << " " << cases[i].affected;
        EXPECT_EQ(mask(physics), cases[i].mask) << cases[i].type << " " << cases[i].affected;
        EXPECT_EQ(physics->rigidBody()->getCollisionFlags(), cases[i].flags) << cases[i].type;
    }
    EXPECT_EQ(group(physicsOf(enemy)), 9 | 16);
}

TEST_F(ZQPhysicsTest, ACrateFallsCollidesOnceAndRestsOnTheFloor) {
    floor();
    auto box = crate("Crate", cocos2d::Vec3(0, 3, 0));
    open();
    steps(1);
    zqtest::SignalRecorder* collide = listen(*box->asset()->children().front(), "Collide", entityOf(box));
    steps(240);
    EXPECT_EQ(collide->signals, (std::vector<std::string>{"Collide=true"}));
    // Its centre half a unit above the floor's top: 1 model unit, 50 scene units.
    EXPECT_NEAR(entityOf(box)->getPosition3D().y, 50.0f, 1.0f);
    EXPECT_NEAR(entityOf(box)->getPosition3D().x, 0.0f, 0.5f);
}

// Bullet's pools of contact pairs are filled only as the first object enters: a scene of
// entities without bodies (a menu's) holds none while it runs; the first body it takes brings
// them, and they stay.
TEST_F(ZQPhysicsTest, APhysicsWorldFillsItsPoolsWithItsFirstObject) {
    place(nullptr, "Box", cocos2d::Vec3(0, 3, 0));
    open();
    steps(10);
    ASSERT_NE(world->physics(), nullptr);
    btDefaultCollisionConfiguration* configuration = world->physics()->configuration();
    btPoolAllocator* manifolds = configuration->getPersistentManifoldPool();
    btPoolAllocator* algorithms = configuration->getCollisionAlgorithmPool();
    EXPECT_LE(manifolds->getMaxCount(), 1);
    EXPECT_LE(algorithms->getMaxCount(), 1);

    btBoxShape shape(btVector3(1, 1, 1));
    btRigidBody body(0.0f, nullptr, &shape);
    world->physicsWorld()->addRigidBody(&body);
    const int filled = manifolds->getMaxCount();
    EXPECT_GT(filled, 1);
    EXPECT_GT(algorithms->getMaxCount(), 1);
    steps(10);
    EXPECT_EQ(manifolds->getMaxCount(), filled);
    world->physicsWorld()->removeRigidBody(&body);
}

// Bodies whose place, mass or size Bullet cannot take are left out of the world, each with
// one log line naming its entity; the crate beside them still falls and rests on the floor.
TEST_F(ZQPhysicsTest, BodiesWhoseNumbersBulletCannotTakeAreLeftOut) {
    std::vector<std::string> log;
    zqSetLogSink([&log](const std::string& line) { log.push_back(line); });
    floor();
    auto good = crate("Good", cocos2d::Vec3(0, 3, 0));
    auto far = crate("Far", cocos2d::Vec3(0, 3e38f, 0));
    auto heavy = place(nullptr, "Heavy", cocos2d::Vec3(3, 3, 0));
    body(heavy, "kDynamic", "kCubeShape", cocos2d::Vec3(0.5f, 0.5f, 0.5f), 3e38f);
    auto huge = place(nullptr, "Huge", cocos2d::Vec3(-3, 3, 0));
    body(huge, "kDynamic", "kCubeShape", cocos2d::Vec3(3e38f, 0.5f, 0.5f));
    open();
    steps(240);
    zqSetLogSink({});
    const std::pair<std::shared_ptr<ZQModelEntityAsset>, std::string> refused[] = {
        {far, "Far: Bullet cannot take a position or turn that is not a number within reach; left out of the world"},
        {heavy, "Heavy: Bullet cannot take a mass that is not a number from 0 up; left out of the world"},
        {huge, "Huge: Bullet cannot take a shape size that is not a number within reach; left out of the world"},
    };
    for (const auto& [model, line] : refused) {
        ASSERT_NE(physicsOf(model), nullptr) << line;
        EXPECT_EQ(physicsOf(model)->rigidBody(), nullptr) << line;
        EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
    }
    EXPECT_NEAR(entityOf(good)->getPosition3D().y, 50.0f, 1.0f);
}

// A scene whose gravity Bullet cannot take plays without physics: its bodies stay out of
// any world.
TEST_F(ZQPhysicsTest, ASceneWhoseGravityBulletCannotTakePlaysWithoutPhysics) {
    std::vector<std::string> log;
    zqSetLogSink([&log](const std::string& line) { log.push_back(line); });
    zqtest::setVector(*sceneModel, "Gravity", cocos2d::Vec3(0, -3e38f, 0));
    auto box = crate("Crate", cocos2d::Vec3(0, 3, 0));
    open();
    steps(10);
    zqSetLogSink({});
    EXPECT_EQ(world->physicsWorld(), nullptr);
    const btRigidBody* body = physicsOf(box)->rigidBody();
    EXPECT_TRUE(!body || !body->isInWorld());
    const std::string line =
        "Scene World: Bullet cannot take a gravity that is not a number within reach; its physics does not start";
    EXPECT_EQ(std::count(log.begin(), log.end(), line), 1);
}

TEST_F(ZQPhysicsTest, ContactThatEndsSaysFalseOnceAndARemovedEntityAtOnce) {
    floor();
    // Just above the floor: they touch it after the recorder listens.
    auto left = crate("Left", cocos2d::Vec3(-2, 1.05f, 0));
    auto right = crate("Right", cocos2d::Vec3(2, 1.05f, 0));
    auto floorModel = sceneModel->children().front();
    open();
    steps(1);
    ZQEntityAssetCc* floorEntity = entityOf(std::static_pointer_cast<ZQModelEntityAsset>(floorModel));
    auto floorPhysics = std::static_pointer_cast<ZQModel>(floorEntity->entityAssetModel()->asset()->children().front());
    zqtest::SignalRecorder* collide = listen(*floorPhysics, "Collide", floorEntity);
    steps(30);
    // Each new entity in touch says so.
    EXPECT_EQ(collide->signals, (std::vector<std::string>{"Collide=true", "Collide=true"}));
    ASSERT_EQ(physicsOf(std::static_pointer_cast<ZQModelEntityAsset>(floorModel))->contacts().size(), 2u);
    // Both leave the floor in the same step: one false.
    for (auto& model : {left, right}) {
        ZQComponentPhysics3D* physics = physicsOf(model);
        physics->setGravity(cocos2d::Vec3(0, 0, 0));
        physics->setLinearVelocity(cocos2d::Vec3(0, 5, 0));
    }
    steps(10);
    EXPECT_EQ(collide->signals, (std::vector<std::string>{"Collide=true", "Collide=true", "Collide=false"}));
    // Back down; then one of them is removed while touching.
    for (auto& model : {left, right}) physicsOf(model)->setGravity(cocos2d::Vec3(0, -9.8f, 0));
    steps(150);
    ASSERT_EQ(physicsOf(std::static_pointer_cast<ZQModelEntityAsset>(floorModel))->contacts().size(), 2u);
    collide->signals.clear();
    entityOf(left)->remove();
    steps(1);
    EXPECT_EQ(collide->signals, (std::vector<std::string>{"Collide=false"}));
    EXPECT_EQ(entityOf(left), nullptr);
    steps(5);
    EXPECT_EQ(collide->signals, (std::vector<std::string>{"Collide=false"}));
}

// Crates asleep on the floor are handed over at every step without their points changing:
// the floor keeps all of them, a contact it was made to forget comes back (said anew), and
// a crate that leaves ends its own contact only.
TEST_F(ZQPhysicsTest, ContactsAtRestStayAndEachEndsOnItsOwn) {
    auto floorModel = floor();
    std::vector<std::shared_ptr<ZQModelEntityAsset>> crates;
    for (int i = 0; i < 3; ++i)
        crates.push_back(crate("Crate" + std::to_string(i), cocos2d::Vec3(static_cast<float>(i) * 3 - 3, 1.05f, 0)));
    open();
    steps(1);
    ZQEntityAssetCc* floorEntity = entityOf(floorModel);
    ZQComponentPhysics3D* floorPhysics = physicsOf(floorModel);
    zqtest::SignalRecorder* collide = listen(*floorModel->asset()->children().front(), "Collide", floorEntity);
    steps(300);
    for (const auto& model : crates) ASSERT_FALSE(physicsOf(model)->rigidBody()->isActive()) << model->name();
    ASSERT_EQ(floorPhysics->contacts().size(), 3u);
    const auto atRest = floorPhysics->contacts();
    steps(20);
    ASSERT_EQ(floorPhysics->contacts().size(), 3u);
    for (const auto& [entity, contact] : atRest) {
        auto now = floorPhysics->contacts().find(entity);
        ASSERT_NE(now, floorPhysics->contacts().end());
        EXPECT_FALSE(contact.points.empty());
        EXPECT_EQ(now->second.points.size(), contact.points.size());
    }

    collide->signals.clear();
    floorPhysics->forgetContacts();
    steps(1);
    EXPECT_EQ(floorPhysics->contacts().size(), 3u);
    EXPECT_EQ(collide->signals, (std::vector<std::string>{"Collide=true", "Collide=true", "Collide=true"}));
    // Said anew with the points the sleeping bodies still touch at.
    for (const auto& [entity, contact] : floorPhysics->contacts())
        EXPECT_EQ(contact.points.size(), atRest.at(entity).points.size());

    collide->signals.clear();
    ZQComponentPhysics3D* leaving = physicsOf(crates[1]);
    leaving->setGravity(cocos2d::Vec3(0, 0, 0));
    leaving->setLinearVelocity(cocos2d::Vec3(0, 5, 0));
    steps(10);
    EXPECT_EQ(collide->signals, (std::vector<std::string>{"Collide=false"}));
    ASSERT_EQ(floorPhysics->contacts().size(), 2u);
    EXPECT_EQ(floorPhysics->contacts().count(entityOf(crates[1])), 0u);
    EXPECT_EQ(floorPhysics->contacts().count(entityOf(crates[0])), 1u);
    EXPECT_EQ(floorPhysics->contacts().count(entityOf(crates[2])), 1u);
    steps(10);
    EXPECT_EQ(floorPhysics->contacts().size(), 2u);
}

// A contact lasts while every step between two updates delivers it: the first update that
// finds it undelivered ends it, whatever else came, ended or was removed since. Deliveries
// and removals are made by hand here, on bodies that never meet.
TEST_F(ZQPhysicsTest, AContactEndsAtTheFirstUpdateThatFindsItUndelivered) {
    struct Case {
        const char* name;
        // "B": A is handed a contact with B; "-B": B is removed; "|": A's update.
        std::vector<std::string> events;
        std::vector<std::string> collide;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"held", {"B", "C", "|", "B", "C", "|", "C", "B", "|"}, {"Collide=true", "Collide=true"}, {"B", "C"}},
        {"one ends", {"B", "C", "|", "B", "|"}, {"Collide=true", "Collide=true", "Collide=false"}, {"B"}},
        {"both end at once", {"B", "C", "|", "|"}, {"Collide=true", "Collide=true", "Collide=false"}, {}},
        {"a removal, then an end",
         {"B", "C", "|", "B", "-B", "|"},
         {"Collide=true", "Collide=true", "Collide=false", "Collide=false"},
         {}},
        {"removed while held", {"B", "C", "-C", "|"}, {"Collide=true", "Collide=true", "Collide=false"}, {"B"}},
        {"new after an end",
         {"C", "B", "|", "B", "|", "D", "B", "|", "B", "|"},
         {"Collide=true", "Collide=true", "Collide=false", "Collide=true", "Collide=false"},
         {"B"}},
        {"back after an end", {"B", "|", "|", "B", "|"}, {"Collide=true", "Collide=false", "Collide=true"}, {"B"}},
    };
    std::map<std::string, std::shared_ptr<ZQModelEntityAsset>> models;
    for (const char* name : {"A", "B", "C", "D"})
        models[name] = floater(name, cocos2d::Vec3(static_cast<float>(models.size()) * 10, 0, 0), 0.5f);
    open();
    steps(1);
    ZQComponentPhysics3D* receiver = physicsOf(models["A"]);
    zqtest::SignalRecorder* collide = listen(*models["A"]->asset()->children().front(), "Collide", entityOf(models["A"]));
    const btManifoldPoint point;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        receiver->forgetContacts();
        collide->signals.clear();
        for (const std::string& event : test.events) {
            if (event == "|") {
                receiver->update(0.0f);
            } else if (event[0] == '-') {
                // What the entity's going says to those in touch with it.
                ZQEntityAssetCc* gone = entityOf(models[event.substr(1)]);
                const auto callback = gone->removeCallbacks().at(receiver);
                gone->removeCallbacks().erase(receiver);
                callback(gone);
            } else {
                receiver->onContact(&physicsOf(models[event])->bodyOwner(), &point, 1);
            }
        }
        EXPECT_EQ(collide->signals, test.collide);
        std::vector<std::string> left;
        for (const auto& [name, model] : models)
            if (receiver->contacts().count(entityOf(model))) left.push_back(name);
        EXPECT_EQ(left, test.left);
    }
}

// A crate sliding over the floor: at every step both hold the points where they touch at
// that step, as Bullet's manifold has them.
TEST_F(ZQPhysicsTest, AContactInMotionHoldsThePointsOfTheLastStep) {
    auto floorModel = floor();
    auto box = crate("Slider", cocos2d::Vec3(0, 1.05f, 0));
    open();
    steps(30);
    ZQComponentPhysics3D* slider = physicsOf(box);
    ZQComponentPhysics3D* floorPhysics = physicsOf(floorModel);
    ASSERT_EQ(floorPhysics->contacts().size(), 1u);
    float lastX = 0.0f;
    for (int i = 0; i < 5; ++i) {
        slider->setLinearVelocity(cocos2d::Vec3(3, 0, 0));
        steps(1);
        btDispatcher* dispatcher = world->physicsWorld()->getDispatcher();
        ASSERT_EQ(dispatcher->getNumManifolds(), 1);
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(0);
        ASSERT_GT(manifold->getNumContacts(), 0);
        for (ZQComponentPhysics3D* side : {floorPhysics, slider}) {
            ZQEntityAssetCc* other = side == slider ? entityOf(floorModel) : entityOf(box);
            const auto found = side->contacts().find(other);
            ASSERT_NE(found, side->contacts().end());
            const std::vector<btManifoldPoint>& points = found->second.points;
            ASSERT_EQ(points.size(), static_cast<size_t>(manifold->getNumContacts()));
            for (int c = 0; c < manifold->getNumContacts(); ++c)
                EXPECT_EQ(points[c].m_positionWorldOnB, manifold->getContactPoint(c).m_positionWorldOnB) << c;
        }
        const float x = manifold->getContactPoint(0).m_positionWorldOnB.x();
        if (i > 0) {
            EXPECT_NE(x, lastX) << "the crate did not slide";
        }
        lastX = x;
    }
}

// The world counts its sensors as they come and go (a count gone wrong would stop the
// sensors' overlaps, or walk a world without any).
TEST_F(ZQPhysicsTest, TheWorldCountsItsSensors) {
    floor();
    open();
    steps(1);
    ZQDiscreteDynamicsWorld* physics = world->physicsWorld();
    ASSERT_NE(physics, nullptr);
    EXPECT_FALSE(physics->hasGhostObjects());
    btSphereShape shape(1.0f);
    btPairCachingGhostObject first, second;
    first.setCollisionShape(&shape);
    second.setCollisionShape(&shape);
    physics->addCollisionObject(&first, 1, -1);
    physics->addCollisionObject(&second, 1, -1);
    physics->removeCollisionObject(&first);
    EXPECT_TRUE(physics->hasGhostObjects());
    // Removing one that is no longer in the world changes nothing.
    physics->removeCollisionObject(&first);
    EXPECT_TRUE(physics->hasGhostObjects());
    physics->removeCollisionObject(&second);
    EXPECT_FALSE(physics->hasGhostObjects());
}

// A manifold without points (bodies whose boxes meet, shapes apart) is no contact.
TEST_F(ZQPhysicsTest, AManifoldWithoutPointsIsNoContact) {
    auto a = crate("A", cocos2d::Vec3(0, 5, 0));
    auto b = crate("B", cocos2d::Vec3(3, 5, 0));
    open();
    steps(1);
    zqtest::SignalRecorder* collide = listen(*a->asset()->children().front(), "Collide", entityOf(a));
    ZQComponentPhysics3D* receiver = physicsOf(a);
    receiver->onContact(&physicsOf(b)->bodyOwner(), nullptr, 0);
    const btManifoldPoint point;
    receiver->onContact(nullptr, &point, 1);
    EXPECT_TRUE(receiver->contacts().empty());
    receiver->onContact(&physicsOf(b)->bodyOwner(), &point, 1);
    EXPECT_EQ(receiver->contacts().size(), 1u);
    EXPECT_EQ(collide->signals, (std::vector<std::string>{"Collide=true"}));
}

// A crate whose "Collide" removes it: the removal runs while contacts are delivered, and
// the world goes on without it.
TEST_F(ZQPhysicsTest, ACollideRemoveChainTakesTheCrateOutWithoutHarm) {
    floor();
    auto box = crate("Doomed", cocos2d::Vec3(0, 2, 0));
    auto remove = ZQModelComponentRemove::create("Remove");
    box->asset()->addChild(remove, true);
    box->asset()->children().front()->attribute("Collide")->connect(remove->attribute("Enabled"), true);
    auto other = crate("Survivor", cocos2d::Vec3(3, 2, 0));
    open();
    steps(120);
    EXPECT_EQ(entityOf(box), nullptr);
    ASSERT_NE(entityOf(other), nullptr);
    EXPECT_NEAR(entityOf(other)->getPosition3D().y, 50.0f, 1.0f);
    EXPECT_EQ(world->physicsWorld()->getNumCollisionObjects(), 2);
}

TEST_F(ZQPhysicsTest, SensorsSeeWhatTheirAffectedAssetSelects) {
    auto ring = place(nullptr, "Ring", cocos2d::Vec3(0, 0, 0));
    sensor(ring, "kSphereShape", cocos2d::Vec3(2, 2, 2), "0");
    auto enemies = place(nullptr, "Enemies", cocos2d::Vec3(0, 0, 0));
    sensor(enemies, "kSphereShape", cocos2d::Vec3(2, 2, 2), "kNone");
    floater("Target", cocos2d::Vec3(0.5f, 0, 0), 0.5f);
    floater("Stranger", cocos2d::Vec3(-0.5f, 0, 0), 0.5f);
    open();
    steps(3);
    auto sensorOf = [this](const std::shared_ptr<ZQModelEntityAsset>& model) {
        for (ZQComponent* c : entityOf(model)->components())
            if (auto* s = dynamic_cast<ZQComponentCollision*>(c)) return s;
        return static_cast<ZQComponentCollision*>(nullptr);
    };
    EXPECT_EQ(sensorOf(ring)->contacts().size(), 2u);
    EXPECT_EQ(sensorOf(ring)->mask(), 3);
    EXPECT_FALSE(sensorOf(enemies)->isEnabled());
    EXPECT_TRUE(sensorOf(enemies)->contacts().empty());
    sensorOf(enemies)->setAffectedAssetByName("kAll");
    sensorOf(enemies)->setEnabled(true);
    steps(2);
    EXPECT_EQ(sensorOf(enemies)->contacts().size(), 2u);
}

TEST_F(ZQPhysicsTest, AnAssetFilteringSensorMeetsOnlyEntitiesShowingItsAsset) {
    auto target = floater("Target", cocos2d::Vec3(0, 0.5f, 0), 0.5f);
    floater("Stranger", cocos2d::Vec3(0.5f, -0.5f, 0), 0.5f);
    auto picky = place(nullptr, "Picky", cocos2d::Vec3(0, 0, 0));
    auto filter = sensor(picky, "kSphereShape", cocos2d::Vec3(2, 2, 2), "0");
    // Ids are given when the models are registered, so the filter is written after that.
    auto* scene = open();
    setText(*filter, "Affected Asset", std::to_string(target->asset()->id()));
    steps(3);
    ZQComponentCollision* picker = nullptr;
    for (ZQComponent* c : entityOf(picky)->components())
        if ((picker = dynamic_cast<ZQComponentCollision*>(c))) break;
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->mask(), 8 | 1);
    ASSERT_EQ(picker->contacts().size(), 1u);
    EXPECT_EQ(*picker->contacts().begin(), entityOf(target));
    (void)scene;
}

// A receiver of "Collide" switches its sensor off while other contacts of the same step
// still wait to be delivered.
TEST_F(ZQPhysicsTest, ASensorSwitchedOffDuringDeliveryDropsItsContacts) {
    auto ring = place(nullptr, "Ring", cocos2d::Vec3(0, 0, 0));
    auto model = sensor(ring, "kSphereShape", cocos2d::Vec3(2, 2, 2), "0");
    // Off until the stand-in script listens.
    zqtest::setFlag(*model, "Enabled", false);
    for (int i = 0; i < 3; ++i) floater("Rock" + std::to_string(i), cocos2d::Vec3(static_cast<float>(i) * 0.7f, 0, 0), 0.3f);
    open();
    steps(1);
    ZQComponentCollision* ringSensor = nullptr;
    for (ZQComponent* c : entityOf(ring)->components())
        if ((ringSensor = dynamic_cast<ZQComponentCollision*>(c))) break;
    ASSERT_NE(ringSensor, nullptr);
    // The recorder stands for a script that turns the sensor off at the first contact.
    struct SwitchOff : zqtest::SignalRecorder {
        ZQComponentCollision* target = nullptr;
        void onBool(ZQComponent* s, ZQBaseAttribute* p, bool v) override {
            SignalRecorder::onBool(s, p, v);
            if (v) target->setEnabled(false);
        }
    };
    SwitchOff switcher;
    switcher.target = ringSensor;
    auto recorderModel = ZQTestModel::create("Switch");
    auto* port = new ZQAttribute("Collide", recorderModel.get());
    port->setConnectionType(1, true);
    model->attribute("Collide")->connect(port, true);
    entityOf(ring)->addComponent(port, &switcher);
    ringSensor->setEnabled(true);
    steps(3);
    EXPECT_EQ(switcher.signals, (std::vector<std::string>{"Collide=true"}));
    EXPECT_FALSE(ringSensor->isEnabled());
    EXPECT_TRUE(ringSensor->contacts().empty());
    EXPECT_EQ(ringSensor->ghost()->getBroadphaseHandle(), nullptr);
}

// Joints from linker entities: a hinge whose motor turns its wheel, a point joint that
// keeps the distance, a rebuilt joint that stays single.
TEST_F(ZQPhysicsTest, LinkersJoinBodiesAndAHingeMotorTurnsTheWheel) {
    auto post = place(nullptr, "Post", cocos2d::Vec3(0, 2, 0));
    body(post, "kStatic", "kCubeShape", cocos2d::Vec3(0.2f, 0.2f, 0.2f));
    auto wheel = place(nullptr, "Wheel", cocos2d::Vec3(0, 2, 1));
    body(wheel, "kDynamic", "kCylinderShape", cocos2d::Vec3(1, 0.2f, 1));
    auto hinge = ZQModelEntityLinker::create("Axle");
    setText(*hinge, "Type", "kHinge");
    setText(*hinge, "Hinge Axis", "kZ");
    hinge->setPosition(cocos2d::Vec3(0, 2, 1));
    static_cast<ZQAttributeEntityAsset*>(hinge->attribute("Entity A"))->setValue(post);
    static_cast<ZQAttributeEntityAsset*>(hinge->attribute("Entity B"))->setValue(wheel);
    sceneModel->addChild(hinge, true);

    auto anchor = place(nullptr, "Anchor", cocos2d::Vec3(5, 4, 0));
    body(anchor, "kStatic", "kSphereShape", cocos2d::Vec3(0.2f, 0.2f, 0.2f));
    auto bob = place(nullptr, "Bob", cocos2d::Vec3(7, 4, 0));
    body(bob, "kDynamic", "kSphereShape", cocos2d::Vec3(0.3f, 0.3f, 0.3f));
    auto rope = ZQModelEntityLinker::create("Rope");
    setText(*rope, "Type", "kPoint");
    rope->setPosition(cocos2d::Vec3(5, 4, 0));
    static_cast<ZQAttributeEntityAsset*>(rope->attribute("Entity A"))->setValue(anchor);
    static_cast<ZQAttributeEntityAsset*>(rope->attribute("Entity B"))->setValue(bob);
    sceneModel->addChild(rope, true);
    open();
    steps(1);

    std::vector<ZQEntityLinkerCc*> linkers = ZQEntityLinkerCc::linkersOf(entityOf(wheel));
    ASSERT_EQ(linkers.size(), 1u);
    ZQEntityLinkerCc* axle = linkers.front();
    ASSERT_NE(axle->constraint(), nullptr);
    axle->setMaxMotorImpulse(100.0f);
    axle->setMotorVelocity(3.0f);
    axle->enableMotor(true);
    EXPECT_TRUE(axle->isMotorEnabled());
    EXPECT_EQ(axle->motorVelocity(), 3.0f);
    steps(60);
    ZQComponentPhysics3D* wheelBody = physicsOf(wheel);
    // Bullet drives the hinge's second body against the axis.
    EXPECT_NEAR(std::fabs(wheelBody->angularVelocity().z), 3.0f, 0.3f);
    // Held at the axle, not fallen.
    EXPECT_NEAR(entityOf(wheel)->getPosition3D().y, 100.0f, 2.0f);
    // A motor stopped long enough lets the wheel fall asleep; a new speed wakes it again.
    axle->setMotorVelocity(0.0f);
    steps(400);
    EXPECT_NEAR(wheelBody->angularVelocity().z, 0.0f, 0.05f);
    axle->setMotorVelocity(-2.0f);
    steps(60);
    EXPECT_NEAR(std::fabs(wheelBody->angularVelocity().z), 2.0f, 0.3f);

    ZQEntityLinkerCc* ropeLinker = ZQEntityLinkerCc::linkersOf(entityOf(bob)).front();
    EXPECT_EQ(ropeLinker->motorVelocity(), 0.0f);
    ropeLinker->enableMotor(true);
    EXPECT_FALSE(ropeLinker->isMotorEnabled());
    const cocos2d::Vec3 pivot(250, 200, 0);
    EXPECT_NEAR(entityOf(bob)->getPosition3D().distance(pivot), 100.0f, 3.0f);
    EXPECT_LT(entityOf(bob)->getPosition3D().y, 199.0f);
    ropeLinker->buildJoint();
    ropeLinker->buildJoint();
    EXPECT_EQ(world->physicsWorld()->getNumConstraints(), 2);
}

// A linker at a place Bullet cannot take joins nothing, with a log line naming it; a motor
// impulse that is not a number from 0 up leaves the hinge's impulse as it was.
TEST_F(ZQPhysicsTest, ALinkerWhoseNumbersBulletCannotTakeJoinsNothing) {
    std::vector<std::string> log;
    zqSetLogSink([&log](const std::string& line) { log.push_back(line); });
    auto post = place(nullptr, "Post", cocos2d::Vec3(0, 2, 0));
    body(post, "kStatic", "kCubeShape", cocos2d::Vec3(0.2f, 0.2f, 0.2f));
    auto wheel = place(nullptr, "Wheel", cocos2d::Vec3(0, 2, 1));
    body(wheel, "kDynamic", "kCylinderShape", cocos2d::Vec3(1, 0.2f, 1));
    auto linker = [&](const std::string& name, const cocos2d::Vec3& position) {
        auto made = ZQModelEntityLinker::create(name);
        setText(*made, "Type", "kHinge");
        setText(*made, "Hinge Axis", "kZ");
        made->setPosition(position);
        static_cast<ZQAttributeEntityAsset*>(made->attribute("Entity A"))->setValue(post);
        static_cast<ZQAttributeEntityAsset*>(made->attribute("Entity B"))->setValue(wheel);
        sceneModel->addChild(made, true);
    };
    linker("Axle", cocos2d::Vec3(0, 2, 1));
    linker("Lost", cocos2d::Vec3(NAN, 2, 1));
    open();
    steps(1);
    EXPECT_EQ(world->physicsWorld()->getNumConstraints(), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "Lost: Bullet cannot take a joint position that is not a number within reach; left out of the world"),
              1);
    ZQEntityLinkerCc* axle = nullptr;
    for (ZQEntityLinkerCc* each : ZQEntityLinkerCc::linkersOf(entityOf(wheel)))
        if (each->constraint()) axle = each;
    ASSERT_NE(axle, nullptr);
    axle->setMaxMotorImpulse(100.0f);
    for (float bad : {NAN, INFINITY, -1.0f, 3e38f}) {
        SCOPED_TRACE(bad);
        axle->setMaxMotorImpulse(bad);
        EXPECT_EQ(axle->maxMotorImpulse(), 100.0f);
    }
    zqSetLogSink({});
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "Axle: Bullet cannot take a motor impulse that is not a number from 0 up; left as it was"),
              1);
}

TEST_F(ZQPhysicsTest, TheWorldStepsByItsModelAndRefusesPoisonedSettings) {
    zqtest::setNumber(*sceneModel, "Time Warp", 2.0f);
    static_cast<ZQAttributeInt*>(sceneModel->attribute("Sub Steps"))->setValue(4, true);
    open();
    ZQDiscreteDynamicsWorld* physics = world->physicsWorld();
    EXPECT_EQ(physics->timeWarp(), 2.0f);
    EXPECT_EQ(physics->subSteps(), 4.0f);
    EXPECT_FALSE(physics->setTimeWarp(-1.0f));
    EXPECT_FALSE(physics->setTimeWarp(NAN));
    EXPECT_FALSE(physics->setTimeWarp(INFINITY));
    EXPECT_EQ(physics->timeWarp(), 2.0f);
    EXPECT_FALSE(physics->setSubSteps(NAN));
    EXPECT_TRUE(physics->setSubSteps(1e9f));
    EXPECT_EQ(physics->subSteps(), ZQDiscreteDynamicsWorld::kMaxSubSteps);
    EXPECT_TRUE(physics->setSubSteps(-3.0f));
    EXPECT_EQ(physics->subSteps(), 0.0f);
    EXPECT_EQ(physics->getGravity().y(), -9.8f);
}

TEST_F(ZQPhysicsTest, BodySettersClampAndRefuse) {
    auto box = crate("Crate", cocos2d::Vec3(0, 3, 0));
    open();
    steps(1);
    ZQComponentPhysics3D* physics = physicsOf(box);
    physics->setAngularDamping(1.5f);
    EXPECT_EQ(physics->angularDamping(), 1.0f);
    physics->setAngularDamping(-0.2f);
    EXPECT_EQ(physics->angularDamping(), 0.0f);
    physics->setLinearDamping(0.3f);
    physics->setLinearDamping(NAN);
    EXPECT_EQ(physics->linearDamping(), 0.3f);
    physics->setMass(-3.0f);
    EXPECT_EQ(physics->mass(), 0.0f);
    physics->setMass(NAN);
    EXPECT_EQ(physics->mass(), 0.0f);
    // Off and on again: back in the world as a dynamic body.
    physics->setPhysics(false);
    EXPECT_FALSE(physics->rigidBody()->isInWorld());
    physics->setPhysics(true);
    EXPECT_TRUE(physics->rigidBody()->isInWorld());
    EXPECT_EQ(physics->bodyType(), "kDynamic");
    EXPECT_EQ(group(physics), 9);
}

// World queries: a sphere and a ray against an asset, an entity and a filter.
TEST_F(ZQPhysicsTest, QueriesFindBodiesBySphereAndRay) {
    auto near = crate("Near", cocos2d::Vec3(0, 0, 0));
    auto far = crate("Far", cocos2d::Vec3(4, 0, 0));
    sceneModel->attribute("Gravity");
    zqtest::setVector(*sceneModel, "Gravity", cocos2d::Vec3(0, 0, 0));
    open();
    steps(1);
    ZQDiscreteDynamicsWorld* physics = world->physicsWorld();
    EXPECT_TRUE(physics->checkSphere(btVector3(0, 0, 0), 1.0f, entityOf(near)));
    EXPECT_FALSE(physics->checkSphere(btVector3(0, 0, 0), 1.0f, entityOf(far)));
    EXPECT_TRUE(physics->checkSphere(btVector3(4, 0, 0), 1.0f, far->asset()));
    EXPECT_FALSE(physics->checkSphere(btVector3(2, 0, 0), 0.5f, 7, 7));
    const ZQPhysicsHits crossed = physics->rayCollisions(btVector3(-5, 0, 0), btVector3(10, 0, 0), 7, 7);
    ASSERT_EQ(crossed.bodies.size(), 2u);
    EXPECT_TRUE(crossed.sensors.empty());
    for (const ZQPhysicsHit& hit : crossed.bodies) {
        auto* component = static_cast<ZQComponentPhysics3D*>(hit.component);
        const float entry = component->entity() == entityOf(near) ? -0.5f : 3.5f;
        EXPECT_NEAR(hit.point.x(), entry, 0.01f);
    }
    EXPECT_EQ(physics->sphereCollisions(btVector3(4, 0, 0), 1.0f, 7, 7).bodies.size(), 
              physics->sphereCollisions(btVector3(4, 0, 0), 1.0f, entityOf(far)).bodies.size());
}

}  // namespace
