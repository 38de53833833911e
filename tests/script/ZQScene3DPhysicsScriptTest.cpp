// The script classes of lights, physics bodies, sensors, the physics world and linkers
// through the real host on a headless world: a table of calls with their results and exact
// error texts (tests/script/data/scene3d-physics-cases.txt), then what the calls do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "components/ZQComponentPhysics3D.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeVector3D.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityLightCc.h"
#include "scene3d/ZQEntityPointSpotLightCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "schema/ZQModelComponentCollision.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelComponentPhysics3D.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelEntityPointLight.h"
#include "schema/ZQModelEntitySpotLight.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelLightSun.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelScene.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQScriptController.h"
#include "tests/script/ZQScene3DScriptFixture.h"
#include "tests/script/ZQScriptCaseRows.h"
#include "tests/support/ZQPackedMeshWriter.h"

namespace {

using cocos2d::Vec3;

void setText(ZQModel& model, const std::string& name, const std::string& value) {
    auto* attribute = dynamic_cast<ZQAttributeString*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}
void setVector(ZQModel& model, const std::string& name, const Vec3& value) {
    auto* attribute = dynamic_cast<ZQAttributeVector3D*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

// The fixture's world without gravity, so that bodies move only as scripts push them, and
// with: a sun; a point light "Lamp" at (2, 1, 0); a spot light "Spot" under "Crate";
// a dynamic cube body (half size 0.5) on "Crate" at (1, 0, 0); a static cube body on
// "Rock" at (0, 0, -2); a static body "Post" at (4, 0, 0) and a dynamic "Bob" at
// (6, 0, 0) for joints; a sensor sphere (radius 0.3) named "Sensor" on "Hero" at the
// origin.
class ZQScene3DPhysicsScriptTest : public zqtest::Scene3DScriptTest {
protected:
    void SetUp() override {
        Scene3DScriptTest::SetUp();
        setVector(*sceneModel, "Gravity", Vec3());
        sceneModel->addChild(ZQModelLightSun::create("Sun"), true);
        auto lamp = ZQModelEntityPointLight::create("Lamp");
        lamp->setPosition(Vec3(2, 1, 0));
        sceneModel->addChild(lamp, true);
        std::shared_ptr<ZQModelEntityAsset> crate, rock, hero;
        for (const auto& child : sceneModel->children()) {
            auto entity = ZQModelEntityAsset::castFrom(child);
            if (entity && entity->name() == "Crate") crate = entity;
            if (entity && entity->name() == "Hero") hero = entity;
        }
        for (const auto& child : sectionOne->children())
            if (auto entity = ZQModelEntityAsset::castFrom(child)) rock = entity;
        ASSERT_TRUE(crate && rock && hero);
        auto spot = ZQModelEntitySpotLight::create("Spot");
        spot->setPosition(Vec3(0, 1, 0));
        crate->addChild(spot, true);
        body(*crate, "kDynamic");
        body(*rock, "kStatic");
        body(*place(nullptr, "Post", Vec3(4, 0, 0)), "kStatic");
        body(*place(nullptr, "Bob", Vec3(6, 0, 0)), "kDynamic");
        auto sensor = ZQModelComponentCollision::create("Sensor");
        setText(*sensor, "Collision Shape", "kSphereShape");
        setVector(*sensor, "Scale", Vec3(0.3f, 0.3f, 0.3f));
        setText(*sensor, "Affected Asset", "kAll");
        static_cast<ZQAttributeBool*>(sensor->attribute("Enabled"))->setValue(true, true);
        hero->asset()->addChild(sensor, true);
    }

    static void body(ZQModelEntityAsset& entity, const std::string& type) {
        auto model = ZQModelComponentPhysics3D::create("Body");
        setText(*model, "Object Type", type);
        setText(*model, "Collision Shape", "kCubeShape");
        setVector(*model, "Scale", Vec3(0.5f, 0.5f, 0.5f));
        entity.asset()->addChild(model, true);
    }

    template <class T>
    T* named(const std::string& name) const {
        for (ZQEntityCc* entity : world->entities())
            if (entity->model() && entity->model()->name() == name) return dynamic_cast<T*>(entity);
        return nullptr;
    }
    ZQComponentPhysics3D* bodyOf(const std::string& name) const {
        auto* entity = named<ZQEntityAssetCc>(name);
        if (!entity) return nullptr;
        for (ZQComponent* component : entity->components())
            if (auto* physics = dynamic_cast<ZQComponentPhysics3D*>(component)) return physics;
        return nullptr;
    }
};

TEST_F(ZQScene3DPhysicsScriptTest, EveryCallGivesItsResultOrItsText) {
    open();
    const std::vector<zqtest::ScriptCaseRow> rows = zqtest::readScriptCaseRows(ZQ_SCENE3D_PHYSICS_SCRIPT_CASES);
    ASSERT_FALSE(rows.empty()) << "no rows in " << ZQ_SCENE3D_PHYSICS_SCRIPT_CASES;
    for (const zqtest::ScriptCaseRow& row : rows)
        EXPECT_EQ(run(row.expression), row.outcome) << "line " << row.line << ": " << row.expression;
}

TEST_F(ZQScene3DPhysicsScriptTest, LightChangesReachTheLightNodes) {
    open();
    auto* lamp = named<ZQEntityLocalLightCc>("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(run("(lamp = scene.find('Lamp')[0], lamp.setColor({x: 1, y: 0.5, z: 0}), lamp.setIntensity(3),"
                  " lamp.setRange(7), 0)"),
              "value: 0");
    EXPECT_EQ(lamp->light()->color, Vec3(1, 0.5f, 0));
    EXPECT_EQ(lamp->light()->intensity, 3.0f);
    EXPECT_EQ(lamp->light()->range, 7.0f);
    // Positions are script units: the node moves 50 scene units per unit.
    EXPECT_EQ(run("(lamp.setPosition({x: 1, y: 2, z: 3}), 0)"), "value: 0");
    EXPECT_EQ(lamp->getPosition3D(), Vec3(50, 100, 150));
    // A spot under a moved parent: setWorldPosition sets the local position all the same.
    auto* spot = named<ZQEntityLocalLightCc>("Spot");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(run("(spot = scene.find('Spot')[0], spot.setWorldPosition({x: 1, y: 0, z: 0}),"
                  " [spot.worldPosition().x, spot.setCutOffAngle(30)])"),
              "value: [1,true]");
    EXPECT_EQ(spot->getPosition3D(), Vec3(50, 0, 0));
    EXPECT_EQ(spot->light()->cutOffAngle, 30.0f);
    // A turned spot shines along its new direction at once.
    EXPECT_EQ(run("(spot.setRotation({x: 0, y: 90, z: 0}), 0)"), "value: 0");
    EXPECT_NEAR(std::fabs(spot->light()->direction.x), 1.0f, 1e-4f);
    // Hidden, the light goes dark at its next update.
    EXPECT_EQ(run("(lamp.setVisible(false), lamp.isVisible())"), "value: false");
    steps(1);
    EXPECT_FALSE(lamp->light()->isVisible());
    // Removed, the object names nothing once the scene has dropped the entity.
    EXPECT_EQ(run("lamp.remove(5)"), "error: expecting 0 arguments");
    EXPECT_EQ(run("(lamp.remove(), lamp.isRemoved())"), "value: false");
    steps(2);
    EXPECT_EQ(run("[lamp.isRemoved(), scene.find('Lamp').length]"), "value: [true,0]");
    EXPECT_EQ(run("lamp.color()"), "error: null reference");
}

// Physics units are script units: a body at Entity.position x = 1 with half size 0.5 is met
// by a ray at x = 0.5, and a velocity of one unit a second moves the entity one script unit.
TEST_F(ZQScene3DPhysicsScriptTest, BodiesMoveAndRaysMeetThemInScriptUnits) {
    open();
    steps(1);
    EXPECT_EQ(run("(w = scene.physicsWorld(), c = scene.findFirst('Crate'), r = w.rayTest({x: -3, y: 0, z: 0},"
                  " {x: 3, y: 0, z: 0}), [r.bodies.length, r.bodies[0].object === c.physics(),"
                  " Math.round(100 * r.bodies[0].hitPoint.x) / 100, c.position().x])"),
              "value: [1,true,0.5,1]");
    // The sensor on "Hero" (radius 0.3 at the origin) is listed apart.
    EXPECT_EQ(run("[r.sensors.length, r.sensors[0].object === scene.findFirst('Hero').component('Sensor'),"
                  " Math.round(100 * r.sensors[0].hitPoint.x) / 100]"),
              "value: [1,true,-0.3]");
    // Filtered by an entity, by an asset, by a group name.
    EXPECT_EQ(run("w.rayTest({x: -3, y: 0, z: -2}, {x: 3, y: 0, z: -2}, c).bodies.length"), "value: 0");
    EXPECT_EQ(run("(k = scene.findFirst('Rock'), w.rayTest({x: -3, y: 0, z: -2}, {x: 3, y: 0, z: -2}, k)"
                  ".bodies.length)"),
              "value: 1");
    EXPECT_EQ(run("w.checkSphereCollision({x: 0, y: 0, z: -2}, 0.1, 'kGround')"), "value: true");
    EXPECT_EQ(run("w.checkSphereCollision({x: 1, y: 0, z: 0}, 0.1, 'kGround')"), "value: false");
    EXPECT_EQ(run("w.getSphereCollisions({x: 1, y: 0, z: 0}, 0.1).bodies[0] === c.physics()"), "value: true");
    EXPECT_EQ(run("JSON.stringify(w.getSphereCollisions({x: 0, y: 50, z: 0}, 0.1))"),
              "value: \"{\\\"bodies\\\":[],\\\"sensors\\\":[]}\"");

    // A velocity moves the entity by velocity x time in script units.
    const float before = named<ZQEntityAssetCc>("Crate")->getPosition3D().x;
    EXPECT_EQ(run("(b = c.physics(), b.setLinearVelocity(2, 0, 0), b.linearVelocity())"),
              "value: {\"x\":2,\"y\":0,\"z\":0}");
    steps(30);
    const float moved = (named<ZQEntityAssetCc>("Crate")->getPosition3D().x - before) / 50.0f;
    EXPECT_NEAR(moved, 2.0f * 30 * zqtest::kFrame, 0.02f);
    // clearVelocities stops it.
    EXPECT_EQ(run("(b.clearVelocities(), b.linearVelocity().x)"), "value: 0");
}

// A script that moves or turns an entity with a dynamic body moves the body with it (and
// wakes it): steps then carry on from the new place instead of putting the entity back.
TEST_F(ZQScene3DPhysicsScriptTest, MovingAnEntityMovesItsDynamicBody) {
    open();
    steps(1);
    ZQComponentPhysics3D* crate = bodyOf("Crate");
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(crate->rigidBody(), nullptr);
    EXPECT_EQ(run("(c = scene.findFirst('Crate'), 0)"), "value: 0");
    struct Case {
        const char* move;
        Vec3 at;  // script units
        const char* position;
    } moves[] = {
        {"c.setPosition(2.5, 0, 0)", Vec3(2.5f, 0, 0), "value: [2.5,0,0]"},
        {"c.setWorldPosition(-2, 1, 0.5)", Vec3(-2, 1, 0.5f), "value: [-2,1,0.5]"},
    };
    for (const Case& move : moves) {
        SCOPED_TRACE(move.move);
        // A body left asleep would not feel the move either.
        crate->rigidBody()->setActivationState(ISLAND_SLEEPING);
        EXPECT_EQ(run(std::string("(") + move.move + ", 0)"), "value: 0");
        EXPECT_TRUE(crate->rigidBody()->isActive()) << "the move wakes the body";
        steps(3);
        const btVector3& origin = crate->rigidBody()->getWorldTransform().getOrigin();
        EXPECT_NEAR(origin.x(), move.at.x, 1e-4f);
        EXPECT_NEAR(origin.y(), move.at.y, 1e-4f);
        EXPECT_NEAR(origin.z(), move.at.z, 1e-4f);
        EXPECT_EQ(run("(p = c.position(), [p.x, p.y, p.z].map(function (v) { return Math.round(v * 1000) / 1000; }))"),
                  move.position);
    }

    // Turned by angles or by a quaternion, the body turns too, and the entity's angles are
    // those of its turn: given back to setRotation they make the same rotation.
    EXPECT_EQ(run("(c.setRotation(10, 20, 30), 0)"), "value: 0");
    steps(3);
    const cocos2d::Quaternion turned = zqbt::fromBt(crate->rigidBody()->getWorldTransform().getRotation());
    EXPECT_NEAR(std::fabs(turned.dot(cocos2d::Quaternion::fromEulerDegrees(Vec3(10, 20, 30)))), 1.0f, 1e-5f);
    EXPECT_EQ(run("(r = c.rotation(), [r.x, r.y, r.z].map(Math.round))"), "value: [10,20,30]");
    EXPECT_EQ(run("(c.setRotationQuat(Quaternion.fromEuler(0, 0, 45)), r = c.rotation(), [r.x, r.y, r.z].map(Math.round))"),
              "value: [0,0,45]")
        << "the angles of the new quaternion at once";
    EXPECT_EQ(run("(q = Quaternion.fromEuler(-35, 50, 120), c.setRotationQuat(q), r = c.rotation(),"
                  " o = scene.findFirst('Bob'), o.setRotation(r.x, r.y, r.z), Quaternion.angle(o.rotationQuat(), q) < 1e-3)"),
              "value: true");
    steps(3);
    const cocos2d::Quaternion expected = named<ZQEntityAssetCc>("Crate")->getRotationQuat();
    const cocos2d::Quaternion body = zqbt::fromBt(crate->rigidBody()->getWorldTransform().getRotation());
    EXPECT_NEAR(std::fabs(body.dot(expected)), 1.0f, 1e-5f);
    EXPECT_EQ(run("Quaternion.angle(c.rotationQuat(), q) < 1e-3"), "value: true");
}

// Gravity is the physics world's, in physics units: set, it pulls every dynamic body,
// sleeping ones too; a pull that is not finite is refused.
TEST_F(ZQScene3DPhysicsScriptTest, SceneGravityPullsTheBodies) {
    open();
    steps(1);
    ZQComponentPhysics3D* bob = bodyOf("Bob");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(run("scene.gravity()"), "value: {\"x\":0,\"y\":0,\"z\":0}");
    steps(10);
    EXPECT_EQ(run("(b = scene.findFirst('Bob'), b.position().y)"), "value: 0") << "no pull, no fall";
    bob->rigidBody()->setActivationState(ISLAND_SLEEPING);
    EXPECT_EQ(run("(scene.setGravity(0, -10, 0.5), scene.gravity())"), "value: {\"x\":0,\"y\":-10,\"z\":0.5}");
    EXPECT_EQ(world->physicsWorld()->getGravity(), btVector3(0, -10, 0.5f));
    EXPECT_TRUE(bob->rigidBody()->isActive()) << "a sleeping body wakes to feel it";
    steps(30);
    // Half a second of free fall: the velocity is the pull times the time passed.
    const btVector3 velocity = bob->rigidBody()->getLinearVelocity();
    EXPECT_NEAR(velocity.y(), -10.0f * 30 * zqtest::kFrame, 0.2f);
    EXPECT_NEAR(velocity.z(), 0.5f * 30 * zqtest::kFrame, 0.02f);
    EXPECT_EQ(run("b.position().y < -1"), "value: true");
    // Turned around, the pull brings the body back up.
    EXPECT_EQ(run("(scene.setGravity(0, 40, 0), 0)"), "value: 0");
    steps(30);
    EXPECT_GT(bob->rigidBody()->getLinearVelocity().y(), 0.0f);

    clearLog();
    EXPECT_EQ(run("(scene.setGravity(0, NaN, 0), scene.setGravity(Infinity, 0, 0), scene.gravity())"),
              "value: {\"x\":0,\"y\":40,\"z\":0}");
    EXPECT_TRUE(logged("[Scene] setGravity: (0, nan, 0) refused"));
}

TEST_F(ZQScene3DPhysicsScriptTest, TheWorldRefusesPoisonedStepsAndLogsTheRefusal) {
    open();
    ZQDiscreteDynamicsWorld* physics = world->physicsWorld();
    EXPECT_EQ(run("(w = scene.physicsWorld(), w.setTimeWarp(0.5), w.timeStep())"), "value: 0.5");
    EXPECT_EQ(run("w.setTimeWarp(-1)"), "value: true");
    EXPECT_EQ(physics->timeWarp(), 0.5f);
    EXPECT_TRUE(logged("[Physics World] setTimeWarp: -1 refused"));
    EXPECT_EQ(run("w.setTimeWarp(Infinity)"), "value: true");
    EXPECT_EQ(physics->timeWarp(), 0.5f);
    EXPECT_EQ(run("w.setSubSteps(NaN)"), "value: true");
    EXPECT_EQ(physics->subSteps(), 1.0f);
    EXPECT_TRUE(logged("[Physics World] setSubSteps: nan refused"));
    // Sub-steps beyond what one frame can afford are clamped, negative ones to none.
    EXPECT_EQ(run("(w.setSubSteps(1e9), w.subSteps())"), "value: 64");
    EXPECT_EQ(run("(w.setSubSteps(-5), w.subSteps())"), "value: 0");
    EXPECT_EQ(run("(w.setTimeStep(true), w.timeWarp())"), "value: 1");
    EXPECT_EQ(run("(w.setTimeStep('x'), w.timeWarp())"), "value: 0");
    steps(2);  // the world still steps
}

TEST_F(ZQScene3DPhysicsScriptTest, ALinkerMadeByAScriptJoinsTwoBodiesAndLetsGoWhenOneGoes) {
    open();
    steps(1);
    EXPECT_EQ(run("(p = scene.findFirst('Post'), o = scene.findFirst('Bob'), l = scene.createLinker(),"
                  " l instanceof Linker)"),
              "value: true");
    steps(1);  // the linker joins the scene at the next step
    EXPECT_EQ(run("(l.setType('kHinge'), l.setPosition({x: 5, y: 0, z: 0}), l.setHingeAxis({x: 0, y: 0, z: 1}),"
                  " l.setEntities(p, o), [l.entityA() === p, l.entityB() === o, l.isMotorEnabled()])"),
              "value: [true,true,false]");
    EXPECT_EQ(run("(l.init(), l.setMaxMotorImpulse(50), l.setMotorVelocity(2), l.enableMotor(true),"
                  " [l.isMotorEnabled(), l.motorVelocity(), l.maxMotorImpulse()])"),
              "value: [true,2,50]");
    EXPECT_EQ(world->physicsWorld()->getNumConstraints(), 1);
    EXPECT_EQ(run("Linker.entityLinkers(o).length === 1 && Linker.entityLinkers(o)[0] === l"), "value: true");
    EXPECT_EQ(run("(l.setType('kPoint'), l.init(), [l.motorVelocity(), l.type()])"), "value: [0,\"kPoint\"]");
    EXPECT_EQ(world->physicsWorld()->getNumConstraints(), 1);
    // A linker given an entity without a body lets go of both once that entity goes,
    // rather than name what is gone.
    EXPECT_EQ(run("(h = scene.findFirst('Hero'), k = scene.createLinker(), k.setEntities(p, h), h.remove(),"
                  " k.entityB() === h)"),
              "value: true");
    steps(2);
    EXPECT_EQ(run("[k.isRemoved(), k.entityA(), k.entityB()]"), "value: [false,null,null]");
    // A body that goes takes its joints and their linkers with it.
    EXPECT_EQ(run("(o.remove(), 0)"), "value: 0");
    steps(2);
    EXPECT_EQ(run("[l.isRemoved(), Linker.entityLinkers(p).length]"), "value: [true,0]");
    EXPECT_EQ(world->physicsWorld()->getNumConstraints(), 0);
}

TEST_F(ZQScene3DPhysicsScriptTest, ComponentObjectsNameNothingOnceTheirComponentIsGone) {
    open();
    EXPECT_EQ(run("(h = scene.findFirst('Hero'), s = h.component('Sensor'), b = scene.findFirst('Crate').physics(),"
                  " [s.isRemoved(), s.name(), b.name(), s.parentEntity() === h])"),
              "value: [false,\"Sensor\",\"Body\",true]");
    EXPECT_EQ(run("(scene.findFirst('Crate').remove(), h.remove(), 0)"), "value: 0");
    steps(3);
    EXPECT_EQ(run("[s.isRemoved(), b.isRemoved === undefined]"), "value: [true,true]");
    EXPECT_EQ(run("s.name()"), "error: null reference");
    EXPECT_EQ(run("s.shapeType()"), "error: null reference");
    EXPECT_EQ(run("b.mass()"), "error: null reference");
    EXPECT_EQ(run("b.parentEntity()"), "error: null reference");
}

// Contacts of the last step reach scripts: the body's records and the sensor's last
// touching entity.
TEST_F(ZQScene3DPhysicsScriptTest, ContactsOfTheLastStepReachScripts) {
    open();
    steps(1);
    // "Bob" slides into "Post"; "Crate" into the sensor on "Hero".
    EXPECT_EQ(run("(p = scene.findFirst('Post'), o = scene.findFirst('Bob'), c = scene.findFirst('Crate'),"
                  " h = scene.findFirst('Hero'), s = h.component('Sensor'), o.physics().setLinearVelocity(-3, 0, 0),"
                  " c.physics().setLinearVelocity(-2, 0, 0), 0)"),
              "value: 0");
    steps(40);
    EXPECT_EQ(run("[o.physics().hasCollision(p), o.physics().hasCollision(c)]"), "value: [true,false]");
    EXPECT_EQ(run("(d = o.physics().collisionData(p), [Object.keys(d), d.entity === p, d.collisionPoints.length > 0,"
                  " Object.keys(d.collisionPoints[0])])"),
              "value: [[\"entity\",\"collisionPoints\",\"totalImpulse\"],true,true,"
              "[\"impulse\",\"position\",\"normal\"]]");
    // The points meet on the post's face at x = 4.5, the normal along x.
    EXPECT_EQ(run("[Math.round(10 * d.collisionPoints[0].position.x) / 10, Math.round(Math.abs(d.collisionPoints[0]"
                  ".normal.x)), d.totalImpulse >= 0]"),
              "value: [4.5,1,true]");
    EXPECT_EQ(run("o.physics().collisionData().some(function (r) { return r.entity === p; })"), "value: true");
    EXPECT_EQ(run("s.collisionEntity() === c"), "value: true");
}

// Model objects are checked for their class and hold their models weakly: one whose model
// is gone names nothing.
TEST_F(ZQScene3DPhysicsScriptTest, AssetAndMeshObjectsFilterAndShapeAndNameNothingOnceGone) {
    open();
    steps(1);
    auto* crate = named<ZQEntityAssetCc>("Crate");
    ASSERT_NE(crate, nullptr);
    auto mesh = ZQModelMesh::create("Rock Mesh");
    auto gone = ZQModelMesh::create("Gone Mesh");
    JSContext* cx = host()->getContext();
    JS::RootedObject global(cx, host()->getGlobal());
    JS::RootedValue value(cx, JS::ObjectValue(*zqJsNewModelWrapper(cx, ZQJsClassId::kAssetModel,
                                                                   crate->entityAssetModel()->asset())));
    JS_SetProperty(cx, global, "crateAsset", value);
    value.setObject(*zqJsNewModelWrapper(cx, ZQJsClassId::kMeshModel, mesh));
    JS_SetProperty(cx, global, "rockMesh", value);
    value.setObject(*zqJsNewModelWrapper(cx, ZQJsClassId::kMeshModel, gone));
    JS_SetProperty(cx, global, "goneMesh", value);
    gone.reset();

    EXPECT_EQ(run("(w = scene.physicsWorld(), [w.checkSphereCollision({x: 1, y: 0, z: 0}, 0.1, crateAsset),"
                  " w.checkSphereCollision({x: 0, y: 0, z: -2}, 0.1, crateAsset)])"),
              "value: [true,false]");
    EXPECT_EQ(run("(c = scene.findFirst('Crate'), w.getSphereCollisions({x: 1, y: 0, z: 0}, 0.1, crateAsset)"
                  ".bodies[0] === c.physics())"),
              "value: true");
    // An asset object as the body's filter comes back as a fresh object of that asset.
    EXPECT_EQ(run("(b = c.physics(), b.setAffectedAsset(crateAsset), a = b.affectedAsset(),"
                  " [a instanceof this['Asset Model'], a === b.affectedAsset(), a.name()])"),
              "value: [true,false,\"Crate\"]");
    EXPECT_EQ(run("(s = scene.findFirst('Hero').component('Sensor'), s.setAffectedAsset(crateAsset),"
                  " s.affectedAsset().name())"),
              "value: \"Crate\"");
    EXPECT_EQ(run("(b.setMesh(rockMesh), b.mesh() instanceof this['Mesh Model'])"), "value: true");
    EXPECT_EQ(bodyOf("Crate")->mesh, mesh);
    EXPECT_EQ(run("b.setMesh(goneMesh)"), "error: null reference");
    EXPECT_EQ(run("s.setMesh(goneMesh)"), "error: null reference");
    EXPECT_EQ(bodyOf("Crate")->mesh, mesh);
    EXPECT_EQ(run("b.setMesh(crateAsset)"), "error: expecting string or Mesh argument");
}

// Scene.rayTest takes its points unscaled and meets the meshes' world boxes, which are
// script units (scene units / 50): a mesh of half size 0.5 (its file's units are script
// units, 25 scene units) on "Rock" at (0, 0, -2) is met at x = -0.5 by a ray given in
// script units, and missed by the same ray given in scene units.
TEST_F(ZQScene3DPhysicsScriptTest, SceneRaysMeetMeshBoxesInScriptUnits) {
    auto mesh = ZQModelMesh::create("Block");
    mesh->setId(4242);
    mesh->stringAttribute("Extension")->setValue("pack_mesh");
    const std::vector<uint8_t> bytes = ZQPackedMeshWriter::box(0.5f, 0.5f, 0.5f).pack();
    std::filesystem::create_directories(std::filesystem::path(folder.file(mesh->filePath())).parent_path());
    folder.write(mesh->filePath(), std::string(bytes.begin(), bytes.end()));
    for (const auto& child : sectionOne->children())
        if (auto rock = ZQModelEntityAsset::castFrom(child)) {
            auto look = ZQModelComponentAnimation3D::create("Look");
            static_cast<ZQAttributeMesh*>(look->attribute("Mesh"))->setValue(mesh);
            static_cast<ZQAttributeBool*>(look->attribute("Enabled"))->setValue(true, true);
            rock->asset()->addChild(look, true);
        }
    open();
    steps(1);
    EXPECT_EQ(run("(k = scene.findFirst('Rock'), b = k.worldAABB(), [b.min.x, b.max.z])"), "value: [-0.5,-1.5]");
    EXPECT_EQ(run("(r = scene.rayTest({x: -3, y: 0, z: -2}, {x: 3, y: 0, z: -2}), [r.length, r[0].entity === k,"
                  " r[0].hitPoint.x])"),
              "value: [1,true,-0.5]");
    EXPECT_EQ(run("scene.rayTest({x: -150, y: 0, z: -100}, {x: 150, y: 0, z: -100}).length"), "value: 0");
}

}  // namespace
