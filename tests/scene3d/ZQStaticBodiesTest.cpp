// The ground and the level-path track in the physics world: their static bodies (shape,
// group and mask, owner record), bodies that fall and rest on them, sensors and rays that
// meet them and name their owner, bodies that leave the world with their owners, and parts
// that outlive their scene's world letting go of it as it goes.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "components/ZQComponentCollision.h"
#include "components/ZQComponentPhysics3D.h"
#include "engine/base/PoolManager.h"
#include "model/ZQAttributeString.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityGroundCc.h"
#include "scene3d/ZQEntityLevelPathCc.h"
#include "scene3d/ZQLevelPathShapeCc.h"
#include "scene3d/ZQScene.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "scene3d/physics/ZQScenePhysics.h"
#include "scene3d/physics/ZQStaticBody.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelEntityGround.h"
#include "schema/ZQModelLevelPath.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelScene.h"
#include "tests/scene3d/ZQPhysicsFixture.h"

namespace {

using zqtest::setFlag;
using zqtest::setNumber;

class ZQStaticBodiesTest : public zqtest::PhysicsFixture {
protected:
    std::shared_ptr<ZQModelEntityGround> ground(const std::string& type, float length, float width) {
        auto model = ZQModelEntityGround::create("Ground");
        static_cast<ZQAttributeString*>(model->attribute("Ground Type"))->setValue(type, true);
        setNumber(*model, "Length", length);
        setNumber(*model, "Width", width);
        sceneModel->addChild(model, true);
        return model;
    }
    // A straight section 20 units long along -Z with a strip track.
    std::shared_ptr<ZQModelLevelPath> track(const std::shared_ptr<ZQModelLevelSection>& in, bool physics) {
        auto model = ZQModelLevelPath::create("Track");
        static_cast<ZQAttributeString*>(model->attribute("Shape"))->setValue("kStrip", true);
        setFlag(*model, "Physics", physics);
        in->addChild(model, true);
        return model;
    }
    std::shared_ptr<ZQModelEntityAsset> crate(const std::shared_ptr<ZQModel>& in, const std::string& name,
                                              const cocos2d::Vec3& at) {
        auto model = place(in, name, at);
        body(model, "kDynamic", "kCubeShape", cocos2d::Vec3(0.5f, 0.5f, 0.5f));
        return model;
    }
    template <class T>
    T* entityFor(const std::shared_ptr<ZQModel>& model) const {
        for (ZQEntityCc* entity : world->entities())
            if (entity->model() == model) return dynamic_cast<T*>(entity);
        return nullptr;
    }
    static std::vector<ZQLevelPathShapeCc*> piecesOf(const ZQEntityLevelPathCc* path) {
        std::vector<ZQLevelPathShapeCc*> pieces;
        for (cocos2d::Node* child : path->getChildren())
            if (auto* piece = dynamic_cast<ZQLevelPathShapeCc*>(child)) pieces.push_back(piece);
        return pieces;
    }
    int objectsInWorld() const { return world->physicsWorld()->getNumCollisionObjects(); }
    float worldY(const std::shared_ptr<ZQModelEntityAsset>& model) const {
        return entityOf(model)->getNodeToWorldTransform().getTranslation().y;
    }
    static void expectStaticBody(const btRigidBody* body, const std::string& what) {
        ASSERT_NE(body, nullptr) << what;
        ASSERT_NE(body->getBroadphaseHandle(), nullptr) << what << " is not in the world";
        EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterGroup, kStaticBody) << what;
        EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterMask, kDynamicBody | kSensor) << what;
        EXPECT_EQ(body->getCollisionFlags(), btCollisionObject::CF_STATIC_OBJECT) << what;
        EXPECT_FLOAT_EQ(body->getFriction(), 0.5f) << what;
        EXPECT_FLOAT_EQ(body->getRestitution(), 0.5f) << what;
        EXPECT_FLOAT_EQ(body->getInvMass(), 0.0f) << what;
    }
};

struct GroundCase {
    const char* name;
    const char* type;
    float length;
    float width;
    int shapeType;  // -1: no body
    btVector3 halfExtents;
};

class ZQGroundBodyTest : public ZQStaticBodiesTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(ZQGroundBodyTest, AGroundGetsAPlaneOrAFlatBoxAndNoBodyWithoutGround) {
    const GroundCase& c = GetParam();
    auto model = ground(c.type, c.length, c.width);
    open();
    steps(1);
    auto* entity = world->ground();
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->model(), model);
    if (c.shapeType < 0) {
        EXPECT_EQ(entity->body(), nullptr);
        EXPECT_EQ(objectsInWorld(), 0);
        return;
    }
    EXPECT_EQ(objectsInWorld(), 1);
    expectStaticBody(entity->body(), c.type);
    const btCollisionShape* shape = entity->body()->getCollisionShape();
    ASSERT_EQ(shape->getShapeType(), c.shapeType);
    if (c.shapeType == BOX_SHAPE_PROXYTYPE) {
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        EXPECT_NEAR((half - c.halfExtents).length(), 0.0f, 1e-5f);
    } else {
        const auto* plane = static_cast<const btStaticPlaneShape*>(shape);
        EXPECT_EQ(plane->getPlaneNormal(), btVector3(0, 1, 0));
        EXPECT_EQ(plane->getPlaneConstant(), 0.0f);
    }
    const ZQBodyOwner* owner = zqbt::ownerOf(entity->body()->getUserPointer());
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->entity, entity);
    EXPECT_EQ(owner->node, nullptr);
    EXPECT_EQ(owner->physics, nullptr);
    EXPECT_EQ(owner->collision, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZQGroundBodyTest,
                         ::testing::Values(GroundCase{"Unbounded", "", 0.0f, 0.0f, STATIC_PLANE_PROXYTYPE, {}},
                                           GroundCase{"Long", "", 10.0f, 0.0f, BOX_SHAPE_PROXYTYPE, {0.0f, 0.0f, 10.0f}},
                                           GroundCase{"Untextured", "kNoTexture", 3.0f, 4.0f, BOX_SHAPE_PROXYTYPE,
                                                      {4.0f, 0.0f, 3.0f}},
                                           GroundCase{"NoGround", "kNoGround", 3.0f, 4.0f, -1, {}}),
                         [](const ::testing::TestParamInfo<GroundCase>& info) { return std::string(info.param.name); });

TEST_F(ZQStaticBodiesTest, ACrateComesToRestOnAnUnboundedGround) {
    ground("", 0.0f, 0.0f);
    auto box = crate(nullptr, "Crate", cocos2d::Vec3(0, 3, 0));
    open();
    steps(240);
    // Its centre half a unit above the plane: 25 scene units.
    EXPECT_NEAR(worldY(box), 25.0f, 1.5f);
}

// A ground two units wide moved up one unit after the start: its body goes along. A crate
// above it rests on its top; one beside it falls past.
TEST_F(ZQStaticBodiesTest, AMovedFiniteGroundCarriesItsBodyAndOnlyWhatIsAboveIt) {
    auto model = ground("", 2.0f, 2.0f);
    auto above = crate(nullptr, "Above", cocos2d::Vec3(0, 4, 0));
    auto beside = crate(nullptr, "Beside", cocos2d::Vec3(6, 4, 0));
    open();
    steps(1);
    model->setPosition(cocos2d::Vec3(0, 1, 0));
    const btRigidBody* body = entityFor<ZQEntityGroundCc>(model)->body();
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->getWorldTransform().getOrigin().y(), 1.0f, 1e-5f);
    steps(240);
    EXPECT_NEAR(worldY(above), 75.0f, 1.5f);
    EXPECT_LT(worldY(beside), -100.0f);
}

struct HeldGroundCase {
    const char* what;
    float holderShift;  // model units along x, once the scene runs
    float groundShift;
};

void PrintTo(const HeldGroundCase& c, std::ostream* out) { *out << c.what; }

class ZQHeldGroundTest : public ZQStaticBodiesTest, public ::testing::WithParamInterface<HeldGroundCase> {};

// A ground held by a placed entity is made once, straight under the scene at its own model
// place, so that its holder's moves leave it where it is; and whatever moves the drawn ground
// itself, its body follows. Either way a crate dropped over the drawn ground rests on it.
TEST_P(ZQHeldGroundTest, AGroundHeldByAnEntityStaysPutAndItsBodyGoesWhereItIsDrawn) {
    const HeldGroundCase& c = GetParam();
    auto holder = place(nullptr, "Holder", cocos2d::Vec3(3, 0, 0));
    auto model = ZQModelEntityGround::create("Held Ground");
    setNumber(*model, "Length", 2.0f);
    setNumber(*model, "Width", 2.0f);
    model->setPosition(cocos2d::Vec3(0, 1, 0));
    holder->addChild(model, true);
    auto above = crate(nullptr, "Above", cocos2d::Vec3(c.groundShift, 4, 0));
    open();
    steps(2);
    ZQEntityGroundCc* held = world->ground();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getParent(), world);
    int grounds = 0;
    for (ZQEntityCc* entity : world->entities()) grounds += dynamic_cast<ZQEntityGroundCc*>(entity) != nullptr;
    EXPECT_EQ(grounds, 1);
    ZQEntityAssetCc* holding = entityOf(holder);
    holding->setPositionX(holding->getPositionX() + c.holderShift * 50.0f);
    held->setPositionX(held->getPositionX() + c.groundShift * 50.0f);
    steps(240);
    ASSERT_NE(held->body(), nullptr);
    const cocos2d::Vec3 drawn = held->getNodeToWorldTransform().getTranslation() / 50.0f;
    const btVector3 origin = held->body()->getWorldTransform().getOrigin();
    EXPECT_NEAR((origin - btVector3(drawn.x, drawn.y, drawn.z)).length(), 0.0f, 1e-4f);
    EXPECT_NEAR((origin - btVector3(c.groundShift, 1, 0)).length(), 0.0f, 1e-4f);
    EXPECT_NEAR(worldY(above), 75.0f, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Moves, ZQHeldGroundTest,
                         ::testing::Values(HeldGroundCase{"HolderAtRest", 0.0f, 0.0f},
                                           HeldGroundCase{"HolderMoved", 10.0f, 0.0f},
                                           HeldGroundCase{"GroundMoved", 0.0f, 6.0f}),
                         [](const ::testing::TestParamInfo<HeldGroundCase>& info) { return info.param.what; });

// One segment of strip track with physics, another level path without: the first's piece
// holds its mesh's triangles in physics units, the second has no body.
TEST_F(ZQStaticBodiesTest, ATrackPieceHoldsItsMeshTrianglesInPhysicsUnits) {
    auto road = section("Road", 20.0f);
    auto solid = track(road, true);
    auto ghostly = track(road, false);
    open();
    steps(2);
    auto* path = entityFor<ZQEntityLevelPathCc>(solid);
    auto* drawnOnly = entityFor<ZQEntityLevelPathCc>(ghostly);
    ASSERT_NE(path, nullptr);
    ASSERT_NE(drawnOnly, nullptr);
    for (ZQLevelPathShapeCc* piece : piecesOf(drawnOnly)) EXPECT_EQ(piece->body(), nullptr);
    const std::vector<ZQLevelPathShapeCc*> pieces = piecesOf(path);
    ASSERT_EQ(pieces.size(), 1u);
    ZQLevelPathShapeCc* piece = pieces.front();
    expectStaticBody(piece->body(), "track");
    const ZQBodyOwner* owner = zqbt::ownerOf(piece->body()->getUserPointer());
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->node, piece);
    EXPECT_EQ(owner->entity, nullptr);

    const ZQPathSector* sector = world->scenePath()->sectorForKey(path->levelSectionIndex());
    ASSERT_NE(sector, nullptr);
    const ZQTrackMesh mesh = zqBuildTrackMesh(kPathStrip, sector->length, sector->controlPoints.data(),
                                              sector->borderTransforms[0], sector->borderTransforms[1]);
    const auto* shape = dynamic_cast<const btBvhTriangleMeshShape*>(piece->body()->getCollisionShape());
    ASSERT_NE(shape, nullptr);
    const btStridingMeshInterface* triangles = shape->getMeshInterface();
    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int vertexCount = 0, vertexStride = 0, indexStride = 0, faceCount = 0;
    PHY_ScalarType vertexType, indexType;
    triangles->getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, vertexStride, &indexBase,
                                                indexStride, faceCount, indexType, 0);
    ASSERT_EQ(static_cast<size_t>(faceCount) * 3, mesh.indices.size());
    ASSERT_EQ(vertexType, PHY_FLOAT);
    ASSERT_EQ(indexType, PHY_INTEGER);
    for (int face = 0; face < faceCount; ++face)
        for (int corner = 0; corner < 3; ++corner) {
            const int index = reinterpret_cast<const int*>(indexBase + face * indexStride)[corner];
            const float* p = reinterpret_cast<const float*>(vertexBase + index * vertexStride);
            const float* expected = &mesh.vertices[static_cast<size_t>(mesh.indices[face * 3 + corner]) * 8];
            for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(p[axis], expected[axis] / 50.0f) << face << " " << corner;
        }
    triangles->unLockReadOnlyVertexBase(0);
}

// A crate with a path sensor falls onto the track: it rests on it, its sensor names the
// level-path entity, and a ray down through the track finds the piece's owner record.
TEST_F(ZQStaticBodiesTest, BodiesRestOnTheTrackAndSensorsAndRaysNameItsOwner) {
    auto road = section("Road", 20.0f);
    auto solid = track(road, true);
    auto box = crate(road, "Crate", cocos2d::Vec3(0, 3, -5));
    sensor(box, "kCubeShape", cocos2d::Vec3(0.6f, 0.6f, 0.6f), "kPath");
    open();
    steps(240);
    auto* path = entityFor<ZQEntityLevelPathCc>(solid);
    ASSERT_NE(path, nullptr);
    EXPECT_NEAR(worldY(box), 25.0f, 1.5f);
    ZQComponentCollision* pathSensor = nullptr;
    for (ZQComponent* component : entityOf(box)->components())
        if (auto* found = dynamic_cast<ZQComponentCollision*>(component)) pathSensor = found;
    ASSERT_NE(pathSensor, nullptr);
    EXPECT_EQ(pathSensor->lastContact(), path);

    btCollisionWorld::ClosestRayResultCallback ray(btVector3(1, 5, -15), btVector3(1, -5, -15));
    world->physicsWorld()->rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    ASSERT_TRUE(ray.hasHit());
    EXPECT_NEAR(ray.m_hitPointWorld.y(), 0.0f, 1e-4f);
    const ZQBodyOwner* owner = zqbt::ownerOf(ray.m_collisionObject->getUserPointer());
    ASSERT_NE(owner, nullptr);
    const std::vector<ZQLevelPathShapeCc*> pieces = piecesOf(path);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(owner->node, pieces.front());
}

// One ground per scene, however many ground models: the first. A level path and a ground
// removed during the run take their bodies out of the world.
TEST_F(ZQStaticBodiesTest, OneGroundPerSceneAndRemovedGroundsAndTracksLeaveTheWorld) {
    auto road = section("Road", 20.0f);
    auto solid = track(road, true);
    auto model = ground("", 0.0f, 0.0f);
    auto second = ground("", 5.0f, 5.0f);
    open();
    steps(2);
    ASSERT_NE(world->ground(), nullptr);
    EXPECT_EQ(world->ground()->model(), model);
    EXPECT_EQ(entityFor<ZQEntityGroundCc>(second), nullptr);
    // The ground and one track piece.
    ASSERT_EQ(objectsInWorld(), 2);

    entityFor<ZQEntityLevelPathCc>(solid)->remove();
    steps(2);
    EXPECT_EQ(entityFor<ZQEntityLevelPathCc>(solid), nullptr);
    ASSERT_EQ(objectsInWorld(), 1);
    EXPECT_EQ(world->physicsWorld()->getCollisionObjectArray()[0], world->ground()->body());

    world->ground()->remove();
    steps(2);
    EXPECT_EQ(world->ground(), nullptr);
    EXPECT_EQ(objectsInWorld(), 0);
}

// A static body and its world, released in either order: the body is out of the world
// before either goes, and it no longer names a world that is gone.
struct ReleaseOrderCase {
    const char* description;
    bool worldFirst;
};

TEST(ZQStaticBodyTest, AStaticBodyAndItsWorldGoInEitherOrder) {
    for (const ReleaseOrderCase& row : {ReleaseOrderCase{"the world goes first", true},
                                        ReleaseOrderCase{"the body goes first", false}}) {
        SCOPED_TRACE(row.description);
        auto physics = std::make_unique<ZQScenePhysics>(cocos2d::Vec3(0.0f, -9.8f, 0.0f), 1.0f, 1.0f);
        auto body = std::make_unique<ZQStaticBody>();
        body->create(physics->world(), new btBoxShape(btVector3(1, 1, 1)), nullptr, btTransform::getIdentity(), nullptr);
        ASSERT_EQ(body->world(), physics->world());
        ASSERT_EQ(physics->world()->getNumCollisionObjects(), 1);
        if (row.worldFirst) {
            physics.reset();
            EXPECT_EQ(body->world(), nullptr);
            EXPECT_EQ(body->body()->getBroadphaseHandle(), nullptr);
            body.reset();
        } else {
            body.reset();
            EXPECT_EQ(physics->world()->getNumCollisionObjects(), 0);
            physics.reset();
        }
    }
}

// Parts of a scene that outlive its world let go of it as it goes, and are released safely
// after it: a ground still waiting to be attached when its scene is released in the frame
// it was built (a second quick click replaced it; the frame's autorelease pool still holds
// the ground), and a crate whose body is in the world, held elsewhere after it left.
TEST_F(ZQStaticBodiesTest, PartsThatOutliveTheirSceneLetGoOfItsWorldAsItGoes) {
    ground("", 0.0f, 0.0f);
    open();
    ZQEntityGroundCc* floor = world->ground();
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(floor->body(), nullptr);
    ASSERT_EQ(floor->getParent(), nullptr) << "the ground is attached at the next step";
    floor->retain();
    host->removeChild(world);
    world->release();
    world = nullptr;
    EXPECT_EQ(floor->body()->getBroadphaseHandle(), nullptr);
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    floor->release();

    auto box = crate(nullptr, "Crate", cocos2d::Vec3(0, 3, 0));
    open();
    steps(1);
    ZQEntityAssetCc* kept = entityOf(box);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(physicsOf(box)->rigidBody()->getBroadphaseHandle(), nullptr);
    kept->retain();
    kept->removeFromParent();
    host->removeChild(world);
    world->release();
    world = nullptr;
    EXPECT_EQ(kept->physicsWorld(), nullptr);
    kept->release();
}

}  // namespace
