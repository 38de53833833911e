// The script classes of the 3D scene on their hot paths, each beside a floor measured in
// the same run:
// - Entity.setPosition(x, y, z) and Entity.position() against bare natives doing the same
//   arithmetic (three numbers checked, scaled by 50 and stored; a stored vector divided by
//   50 and made into a JSVec3) (goal: at most 1.5 times);
// - Scene.find over 5,000 entities against a bare native that walks the same entities and
//   compares the same names, making nothing;
// - Scene.rayTest past 2,000 placed assets against the same bare walk.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityCc.h"
#include "scene3d/ZQScene.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQSchemaClasses.h"
#include "bench/script/ZQScriptCallComparison.h"
#include "script/ZQJsConversions.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"
#include "engine/TempFolder.h"

namespace {


constexpr int kFindEntities = 5000;
constexpr int kRayEntities = 2000;

const char* const kInit = R"JS(
function JSVec3(x, y, z) { this.x = x; this.y = y; this.z = z; }
function JSVec2(x, y) { this.x = x; this.y = y; }
function JSAABB(a, b) {} function JSOBB() {} function JSRay() {}
function JSONToSettings(t) {} function SettingsToJSON() { return '{}'; } function ResetSettings() {}
)JS";

cocos2d::Vec3 bareStored;
ZQScreenScene3D* bareScene = nullptr;

bool bareSetPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3) return zqJsFail(cx, "count");
    if (!args[0].isNumber() || !args[1].isNumber() || !args[2].isNumber()) return zqJsFail(cx, "kind");
    bareStored = cocos2d::Vec3(static_cast<float>(args[0].toNumber() * 50.0), static_cast<float>(args[1].toNumber() * 50.0),
                               static_cast<float>(args[2].toNumber() * 50.0));
    args.rval().setBoolean(true);
    return true;
}

bool barePosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().set(zqJsObjectOrNull(jsNewVec3(cx, bareStored / 50.0f)));
    return true;
}

// Walks the entities comparing names, as find does, and makes nothing.
bool bareWalk(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const std::string name = zqJsBytes(cx, args[0].toString());
    int matches = 0;
    for (const ZQEntityCc* entity : bareScene->entities())
        if (entity->getName() == name) ++matches;
    args.rval().setInt32(matches);
    return true;
}

// A headless engine, a host and a world of `entities` placed assets, for one benchmark.
struct World {
    explicit World(int entities) {
        zqInstallSchemaClasses();
        std::filesystem::create_directories(folder.file("scripts"));
        folder.write("scripts/init.js", kInit);
        folder.write("scripts/Event.js", "");
        std::filesystem::current_path(folder.path());
        director = cocos2d::Director::getInstance();
        director->setOpenGLView(cocos2d::GLView::createHeadless("bench", cocos2d::Rect(0, 0, 480, 320)));
        ZQScene* holder = ZQScene::create();
        holder->scheduleUpdate();
        director->runWithScene(holder);
        director->mainLoop(1.0f / 60);
        host = ZQScriptController::getInstance();
        cx = host->getContext();
        auto model = ZQModelScene::create("World");
        static_cast<ZQAttributeInt*>(model->attribute("Adding Threshold"))->setValue(0, true);
        ZQModelController* controller = ZQModelController::getInstance();
        for (int i = 0; i < entities; ++i) {
            const std::string name = "Thing " + std::to_string(i % 100);
            auto asset = ZQModelAssetUnitActor::create(name);
            controller->addModel(asset);
            auto entity = ZQModelEntityAsset::create(name, asset);
            entity->setPosition(cocos2d::Vec3(static_cast<float>(i % 50), 0.0f, -static_cast<float>(i / 50)));
            model->addChild(entity, true);
        }
        controller->addModel(model);
        scene = new ZQScreenScene3D(model);
        holder->addChild(scene);
        scene->init();
        director->mainLoop(1.0f / 60);
        bareScene = scene;
        JS::RootedObject global(cx, host->getGlobal());
        JS::RootedValue sceneObject(cx, JS::ObjectValue(*scene->getJsObject()));
        JS_SetProperty(cx, global, "scene", sceneObject);
        JS_DefineFunction(cx, global, "bareSetPosition", bareSetPosition, 3, 0);
        JS_DefineFunction(cx, global, "barePosition", barePosition, 0, 0);
        JS_DefineFunction(cx, global, "bareWalk", bareWalk, 1, 0);
        host->evaluateScript("var e = scene.findFirst('Thing 0');");
    }
    ~World() {
        bareScene = nullptr;
        scene->release();
        director->purgeDirector();
        ZQScriptController::destroyInstance();
        ZQModelController::getInstance()->clear();
    }
    zqtest::TempFolder folder;
    cocos2d::Director* director = nullptr;
    ZQScriptController* host = nullptr;
    JSContext* cx = nullptr;
    ZQScreenScene3D* scene = nullptr;
};

// Compares `calls` calls of the measured expression with the floor in a world of `entities`.
void compareCalls(benchmark::State& state, int entities, int calls, const std::string& measured,
                  const std::string& floor) {
    World world(entities);
    zqbench::compareScriptCalls(state, *world.host, calls, measured, floor);
}

void BM_EntitySetPosition(benchmark::State& state) {
    compareCalls(state, 1, 100000, "e.setPosition(i, 2, 3)", "bareSetPosition(i, 2, 3)");
}

void BM_EntityPosition(benchmark::State& state) { compareCalls(state, 1, 100000, "e.position()", "barePosition()"); }

void BM_SceneFind(benchmark::State& state) {
    compareCalls(state, kFindEntities, 100, "scene.find('Thing 7')", "bareWalk('Thing 7')");
}

void BM_SceneRayTest(benchmark::State& state) {
    compareCalls(state, kRayEntities, 100, "scene.rayTest({x: 0, y: 50, z: 100}, {x: 2500, y: 50, z: -2000})",
                 "bareWalk('Thing 7')");
}

BENCHMARK(BM_EntitySetPosition)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntityPosition)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFind)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneRayTest)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
