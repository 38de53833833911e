// The 3D physics' hot paths, each beside its floor measured in the same run:
// - one physics frame (the world's step with the motion states moving the entities, and the
//   contact hand-over) of a scene with 100, 500 and 2000 crates on a floor, against a bare
//   btDiscreteDynamicsWorld stepping the same bodies, the two timed in turns and compared by
//   medians (goal: at most 1.2 times). Resting: every crate has fallen asleep before the
//   timing starts, so a step is the hand-over of contacts that did not change. Awake: the
//   crates never sleep ("Always Active"), so every step solves them, moves their entities
//   and hands over new contact points;
// - the step that brings 100 new entities with mesh collision shapes into a running scene
//   (attached, components initialised and started, shapes built from a packed mesh file);
//   no floor: milliseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ZQPairedTimes.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/GLView.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQPackedMeshFile.h"
#include "scene3d/ZQScene.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/physics/ZQBullet.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "scene3d/physics/ZQScenePhysics.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentPhysics3D.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQSchemaClasses.h"
#include "support/ZQPackedMeshWriter.h"

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
constexpr float kStep = 1.0f / 60.0f;
constexpr float kCrateHalf = 0.5f;
constexpr float kSpacing = 1.5f;

struct Engine {
    Engine() {
        zqInstallSchemaClasses();
        director = cocos2d::Director::getInstance();
        director->setOpenGLView(cocos2d::GLView::createHeadless("bench", cocos2d::Rect(0, 0, 1136, 640)));
        static_cast<ZQAttributeBool*>(ZQModelGeneralSettings::getInstance()->attribute("Scenes Randomized"))
            ->setValue(false, true);
    }
    cocos2d::Director* director;
};

Engine& engine() {
    static Engine instance;
    return instance;
}

std::shared_ptr<ZQModelComponentPhysics3D> physicsModel(const char* type, const char* shape, const cocos2d::Vec3& scale,
                                                        bool alwaysActive = false) {
    auto model = ZQModelComponentPhysics3D::create("Physics");
    static_cast<ZQAttributeBool*>(model->attribute("Always Active"))->setValue(alwaysActive, true);
    static_cast<ZQAttributeString*>(model->attribute("Object Type"))->setValue(type, true);
    static_cast<ZQAttributeString*>(model->attribute("Collision Shape"))->setValue(shape, true);
    static_cast<ZQAttributeVector3D*>(model->attribute("Scale"))->setValue(scale, true);
    static_cast<ZQAttributeFloat*>(model->attribute("Mass"))->setValue(1.0f, true);
    return model;
}

std::shared_ptr<ZQModelAssetUnitActor> asset(const char* name, const std::shared_ptr<ZQModel>& physics) {
    auto model = ZQModelAssetUnitActor::create(name);
    model->addChild(physics, true);
    ZQModelController::getInstance()->addModel(model);
    return model;
}

// Where crate i of n rests: a square grid on the floor, centres 0.5 above its top.
btVector3 cratePosition(int i, int n) {
    int side = 1;
    while (side * side < n) ++side;
    const float offset = (side - 1) * kSpacing / 2;
    return btVector3((i % side) * kSpacing - offset, kCrateHalf, (i / side) * kSpacing - offset);
}

// Half the floor's side: 5 beyond the outermost crate, along x or z (the last crate of a
// grid that is not full is not the outermost one).
float floorHalf(int n) {
    float reach = 0.0f;
    for (int i = 0; i < n; ++i) {
        const btVector3 at = cratePosition(i, n);
        reach = std::max({reach, std::fabs(at.x()), std::fabs(at.z())});
    }
    return reach + 5.0f;
}

// The crates (the bodies that move) whose centre lies below the floor's top: fallen off.
int cratesOffTheFloor(btDynamicsWorld& world) {
    int off = 0;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* body = world.getCollisionObjectArray()[i];
        if (!body->isStaticOrKinematicObject() && body->getWorldTransform().getOrigin().y() < 0.0f) ++off;
    }
    return off;
}

struct World {
    explicit World(const std::shared_ptr<ZQModelScene>& model) {
        ZQModelController::getInstance()->addModel(model);
        host = ZQScene::create();
        host->retain();
        engine().director->replaceScene(host);
        engine().director->mainLoop(kStep);
        scene = new ZQScreenScene3D(model);
        host->addChild(scene);
        scene->release();
        scene->init();
        scene->update(kStep);
    }
    ~World() {
        host->removeAllChildren();
        host->release();
        ZQModelController::getInstance()->clear();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    cocos2d::Scene* host = nullptr;
    ZQScreenScene3D* scene = nullptr;
};

std::shared_ptr<ZQModelScene> sceneModel() {
    auto model = ZQModelScene::create("Bench");
    static_cast<ZQAttributeInt*>(model->attribute("Adding Threshold"))->setValue(0, true);
    return model;
}

// The same bodies in a world of Bullet's own, nothing around it.
struct BareWorld {
    BareWorld(int n, bool awake)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
          floorShape(btVector3(floorHalf(n), 0.5f, floorHalf(n))), crateShape(btVector3(kCrateHalf, kCrateHalf, kCrateHalf)) {
        world.setGravity(btVector3(0, -9.8f, 0));
        add(0.0f, floorShape, btVector3(0, -0.5f, 0));
        for (int i = 0; i < n; ++i) {
            add(1.0f, crateShape, cratePosition(i, n));
            if (awake) bodies.back()->forceActivationState(DISABLE_DEACTIVATION);
        }
    }
    ~BareWorld() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
    void add(float mass, btCollisionShape& shape, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), &shape, inertia);
        info.m_linearSleepingThreshold = 0.8f;
        info.m_angularSleepingThreshold = 1.0f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape floorShape;
    btBoxShape crateShape;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// The bodies that do not sleep (the floor is static and never counts).
int awakeBodies(btDynamicsWorld& world) {
    int count = 0;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* body = world.getCollisionObjectArray()[i];
        count += !body->isStaticOrKinematicObject() && body->isActive();
    }
    return count;
}

// Bullet puts a body to sleep after two seconds at rest: three are enough for every crate.
constexpr int kStepsToSleep = 180;

void crates(benchmark::State& state, bool awake) {
    engine();
    const int n = static_cast<int>(state.range(0));
    auto model = sceneModel();
    auto floorAsset = asset("Floor", physicsModel("kStatic", "kCubeShape", cocos2d::Vec3(floorHalf(n), 0.5f, floorHalf(n))));
    auto floor = ZQModelEntityAsset::create("Floor", floorAsset);
    floor->setPosition(cocos2d::Vec3(0, -0.5f, 0));
    model->addChild(floor, true);
    const cocos2d::Vec3 crateHalf(kCrateHalf, kCrateHalf, kCrateHalf);
    auto crateAsset = asset("Crate", physicsModel("kDynamic", "kCubeShape", crateHalf, awake));
    for (int i = 0; i < n; ++i) {
        auto crate = ZQModelEntityAsset::create("Crate", crateAsset);
        const btVector3 at = cratePosition(i, n);
        crate->setPosition(cocos2d::Vec3(at.x(), at.y(), at.z()));
        model->addChild(crate, true);
    }
    World world(model);
    BareWorld bare(n, awake);
    btDynamicsWorld& ours = *world.scene->physicsWorld();
    // Both settle first: the same number of steps.
    for (int i = 0; i < kStepsToSleep; ++i) {
        world.scene->physics()->step(kStep);
        bare.world.stepSimulation(kStep, 1, kStep);
    }
    const int expected = awake ? n : 0;
    if (awakeBodies(ours) != expected || awakeBodies(bare.world) != expected) {
        const std::string why = std::to_string(awakeBodies(ours)) + " crates of the scene and " +
                                std::to_string(awakeBodies(bare.world)) + " of the bare world are awake, not " +
                                std::to_string(expected);
        state.SkipWithError(why.c_str());
        return;
    }
    zqbench::PairedTimes times;
    for (auto _ : state) {
        const auto start = Clock::now();
        world.scene->physics()->step(kStep);
        const auto middle = Clock::now();
        bare.world.stepSimulation(kStep, 1, kStep);
        const auto end = Clock::now();
        times.add(seconds(middle - start), seconds(end - middle));
        state.SetIterationTime(seconds(middle - start));
    }
    // Crates that fell off the floor measure a free fall, not crates on it: no ratio then.
    const int off = cratesOffTheFloor(ours), bareOff = cratesOffTheFloor(bare.world);
    if (off != 0 || bareOff != 0) {
        const std::string why = std::to_string(off) + " crates of the scene and " + std::to_string(bareOff) +
                                " of the bare world fell off the floor";
        state.SkipWithError(why.c_str());
        return;
    }
    times.report(state, "us_per_frame", "bare_us_per_frame", "ratio_to_bare");
    state.counters["awake"] = awakeBodies(ours);
    state.counters["bare_awake"] = awakeBodies(bare.world);
}

void BM_RestingCrates(benchmark::State& state) { crates(state, false); }
void BM_AwakeCrates(benchmark::State& state) { crates(state, true); }

// A packed box in a game folder of its own, for mesh shapes.
struct MeshFolder {
    MeshFolder() {
        char pattern[] = "/tmp/zq-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(folder / "data/meshes");
        std::filesystem::current_path(folder);
        mesh = ZQModelMesh::create("Box");
        mesh->setId(7001);
        static_cast<ZQAttributeString*>(mesh->attribute("Extension"))->setValue("pack_mesh", true);
        const auto bytes = ZQPackedMeshWriter::box(0.5f, 0.5f, 0.5f).pack();
        std::ofstream(mesh->filePath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 static_cast<std::streamsize>(bytes.size()));
    }
    ~MeshFolder() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        clearPackedMeshCache();
    }
    std::filesystem::path folder;
    std::filesystem::path previous;
    std::shared_ptr<ZQModelMesh> mesh;
};

void BM_SpawnMeshEntities(benchmark::State& state) {
    engine();
    MeshFolder files;
    double worst = 0.0;
    for (auto _ : state) {
        auto model = sceneModel();
        auto physics = physicsModel("kStatic", "kMeshShape", cocos2d::Vec3(1, 1, 1));
        static_cast<ZQAttributeMesh*>(physics->attribute("Collision Mesh"))->setValue(files.mesh);
        auto rock = asset("Rock", physics);
        World world(model);
        for (int i = 0; i < 100; ++i) {
            auto entity = ZQModelEntityAsset::create("Rock", rock);
            entity->setPosition(cocos2d::Vec3(static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2));
            world.scene->createEntityFromModel(entity, world.scene, 0, true);
        }
        const auto start = Clock::now();
        world.scene->update(kStep);
        const double took = seconds(Clock::now() - start);
        worst = std::max(worst, took);
        state.SetIterationTime(took);
    }
    state.counters["worst_ms"] = worst * 1e3;
}

}  // namespace

BENCHMARK(BM_RestingCrates)->Arg(100)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AwakeCrates)->Arg(100)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpawnMeshEntities)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
