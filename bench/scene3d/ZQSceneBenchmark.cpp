// The 3D scene's hot paths, each beside its floor measured in the same run:
// - one scene step (entities and their components updated, the scene drawn into the null
//   renderer) with 100, 500 and 2000 entities of 3 components each, against a bare engine
//   node tree of the same size (a node per entity with a child per component), every
//   node updated and the tree visited the same way (goal: at most 1.3 times); also
//   reported against the stricter floor of one node per entity and no more;
// - the worst frame while a level section of 50 such entities is added (the step that
//   lays it and the step that attaches and starts its entities), and the frame in which a
//   dropped section's 50 entities leave (no floor: milliseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Camera.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQScene.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelLevelBorder.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQSchemaClasses.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr float kStep = 1.0f / 60.0f;

// A headless engine for the whole run.
struct Engine {
    Engine() {
        zqInstallSchemaClasses();
        director = cocos2d::Director::getInstance();
        director->setOpenGLView(cocos2d::GLView::createHeadless("bench", cocos2d::Rect(0, 0, 1136, 640)));
        director->getOpenGLView()->setDesignResolutionSize(1136, 640, cocos2d::ResolutionPolicy::FIXED_WIDTH);
        static_cast<ZQAttributeBool*>(ZQModelGeneralSettings::getInstance()->attribute("Scenes Randomized"))
            ->setValue(false, true);
    }
    cocos2d::Director* director;
};

Engine& engine() {
    static Engine instance;
    return instance;
}

// An asset of three (idle) animation components.
std::shared_ptr<ZQModelAssetUnitActor> gadget() {
    auto asset = ZQModelAssetUnitActor::create("Gadget");
    for (int c = 0; c < 3; ++c) asset->addChild(ZQModelComponentAnimation::create("Look"), true);
    ZQModelController::getInstance()->addModel(asset);
    return asset;
}

// Entities in view, spread in front of the default camera; `behind` puts them behind it.
void placeEntities(ZQModel& parent, const std::shared_ptr<ZQModelAssetUnitActor>& asset, int count, bool behind) {
    for (int i = 0; i < count; ++i) {
        auto entity = ZQModelEntityAsset::create("Gadget", asset);
        entity->setPosition(cocos2d::Vec3(static_cast<float>(i % 10) - 5.0f, 0.0f,
                                          behind ? 20.0f + i : -static_cast<float>(i / 10)));
        parent.addChild(entity, true);
    }
}

std::shared_ptr<ZQModelLevelSection> section(const std::string& name) {
    auto model = ZQModelLevelSection::create(name);
    auto entry = ZQModelLevelBorder::create("Entry");
    static_cast<ZQAttributeInt*>(entry->attribute("Border Type"))->setValue(0, true);
    auto exit = ZQModelLevelBorder::create("Exit");
    static_cast<ZQAttributeInt*>(exit->attribute("Border Type"))->setValue(1, true);
    exit->setPosition(cocos2d::Vec3(0.0f, 0.0f, -20.0f));
    model->addChild(entry, true);
    model->addChild(exit, true);
    return model;
}

// A running world in a host scene; released with it.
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
        step();
    }
    ~World() {
        host->removeAllChildren();
        host->release();
        ZQModelController::getInstance()->clear();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    void step() {
        scene->update(kStep);
        host->render(engine().director->getRenderer());
    }
    cocos2d::Scene* host = nullptr;
    ZQScreenScene3D* scene = nullptr;
};

std::shared_ptr<ZQModelScene> sceneModel() {
    auto model = ZQModelScene::create("Bench");
    static_cast<ZQAttributeInt*>(model->attribute("Adding Threshold"))->setValue(0, true);
    return model;
}

// The floor: a node that is updated and drawn like an entity, with nothing to do.
class BareNode : public cocos2d::Node {
public:
    static BareNode* create() {
        auto* node = new BareNode();
        node->init();
        node->autorelease();
        return node;
    }
    void update(float dt) override { elapsed += dt; }
    float elapsed = 0.0f;
};

void BM_SceneStep(benchmark::State& state) {
    engine();
    const int count = static_cast<int>(state.range(0));
    auto model = sceneModel();
    placeEntities(*model, gadget(), count, false);
    World world(model);

    cocos2d::Scene* bareHost = cocos2d::Scene::create();
    bareHost->retain();
    std::vector<BareNode*> bare;
    cocos2d::Scene* lean = cocos2d::Scene::create();
    lean->retain();
    std::vector<BareNode*> leanNodes;
    for (int i = 0; i < count; ++i) {
        leanNodes.push_back(BareNode::create());
        lean->addChild(leanNodes.back());
    }
    for (int i = 0; i < count; ++i) {
        BareNode* node = BareNode::create();
        node->setPosition3D(cocos2d::Vec3(static_cast<float>(i % 10), 0.0f, -static_cast<float>(i / 10)));
        bareHost->addChild(node);
        bare.push_back(node);
        for (int c = 0; c < 3; ++c) {
            BareNode* part = BareNode::create();
            node->addChild(part);
            bare.push_back(part);
        }
    }
    cocos2d::Renderer* renderer = engine().director->getRenderer();
    // Both drawn the same way: one pass of the scene camera (the world's; none for the
    // bare tree, which every camera draws).
    auto draw = [renderer](cocos2d::Node* root, const cocos2d::Camera* camera) {
        cocos2d::Camera::setVisitingCamera(camera);
        renderer->beginPass(cocos2d::Mat4::IDENTITY);
        root->visit(renderer, cocos2d::Mat4::IDENTITY, 0);
        renderer->endPass();
        cocos2d::Camera::setVisitingCamera(nullptr);
    };
    const cocos2d::Camera* sceneCamera = world.scene->camera()->engineCamera();
    double host = 0.0, floor = 0.0, updating = 0.0, leanFloor = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        world.scene->update(kStep);
        updating += seconds(Clock::now() - start);
        draw(world.host, sceneCamera);
        const auto middle = Clock::now();
        for (BareNode* node : bare) node->update(kStep);
        draw(bareHost, nullptr);
        const auto end = Clock::now();
        for (BareNode* node : leanNodes) node->update(kStep);
        draw(lean, nullptr);
        leanFloor += seconds(Clock::now() - end);
        host += seconds(middle - start);
        floor += seconds(end - middle);
        state.SetIterationTime(seconds(middle - start));
    }
    bareHost->release();
    lean->release();
    state.counters["us_per_step"] = host / static_cast<double>(state.iterations()) * 1e6;
    state.counters["bare_us_per_step"] = floor / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio_to_bare"] = host / floor;
    state.counters["ratio_to_one_node_each"] = host / leanFloor;
    state.counters["update_share"] = updating / host;
}

void BM_SectionStreaming(benchmark::State& state) {
    engine();
    double worstAdd = 0.0, worstPurge = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = sceneModel();
        auto asset = gadget();
        auto first = section("First");
        auto streamed = section("Streamed");
        // In view while laid; behind the camera when dropped, so they all leave at once.
        placeEntities(*streamed, asset, 50, true);
        model->addChild(first, true);
        model->addChild(streamed, true);
        auto world = std::make_unique<World>(model);
        world->step();
        state.ResumeTiming();

        const auto laid = Clock::now();
        world->scene->addLevel("Streamed", false);
        world->step();
        const auto attached = Clock::now();
        world->step();
        const auto started = Clock::now();
        world->scene->scenePath()->purgeLevel();
        world->scene->scenePath()->purgeLevel();
        world->step();
        const auto purged = Clock::now();
        const double add = std::max(seconds(attached - laid), seconds(started - attached));
        worstAdd = std::max(worstAdd, add);
        worstPurge = std::max(worstPurge, seconds(purged - started));
        state.SetIterationTime(add + seconds(purged - started));

        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["worst_add_frame_ms"] = worstAdd * 1e3;
    state.counters["worst_purge_frame_ms"] = worstPurge * 1e3;
}

}  // namespace

BENCHMARK(BM_SceneStep)->Arg(100)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SectionStreaming)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
