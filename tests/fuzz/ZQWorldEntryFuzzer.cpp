// Any numbers of a game's data, entering a 2D world or a 3D scene and playing it for a
// moment: a value that Box2D or Bullet cannot take leaves its object out (or the world does
// not start) with a log line, never an abort, a hang or a read of freed memory. A script in
// the scene reads back its bodies' values every frame, so that the numbers reach the script
// engine too.
// Input: one byte choosing the world (even: the 2D world, odd: the 3D scene), then records
// of six bytes: which number of the world's models (16 bits, little-endian, taken modulo
// their count) and its four bytes (a float, or an integer where the data holds one).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/ZQLog.h"
#include "components/ZQBehaviourHooksInstall.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/base/UserDefault.h"
#include "game2d/ZQPInputController.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQModelController.h"
#include "platform/ZQRandom.h"
#include "scene3d/ZQScene.h"
#include "scene3d/ZQScene3DHooks.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQGameFieldSettings.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQNodeScene.h"
#include "schema/ZQSchemaClasses.h"
#include "schema/ZQSchemaHooks.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"
#include "tests/fuzz/ZQFuzzNumbers.h"
#include "tests/fuzz/ZQFuzzResources.h"
#include "tests/fuzz/ZQFuzzWorlds.h"
#include "tests/support/ZQGameWriter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Long enough for bodies to fall, collide, spawn and be collected.
constexpr int kFrames = 30;
constexpr size_t kRecordBytes = 6;

cocos2d::Director* director() { return cocos2d::Director::getInstance(); }

void runFrames(int count) {
    for (int i = 0; i < count; ++i) director()->mainLoop(kFrame);
}

// The places of the numbers of both worlds, taken once from the recipe, with the engine,
// the classes, the behaviours and a key table holding every key the worlds pack.
struct Places {
    ZQFuzzNumbers world2D;
    ZQFuzzNumbers world3D;
};

const Places& places() {
    static const Places made = [] {
        const std::string& folder = zqFuzzFolder();
        if (!zqFuzzEnterScriptFolder()) std::abort();
        ::setenv("ZQ_USER_DATA_DIR", folder.c_str(), 1);
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        zqInstallSchemaClasses();
        zqInstallBehaviourHooks();
        director()->runWithScene(cocos2d::Scene::create());
        director()->mainLoop(kFrame);
        const ZQFuzzWorld2D world2D = zqMakeFuzzWorld2D();
        const ZQFuzzWorld3D world3D = zqMakeFuzzWorld3D();
        ZQGameWriter writer;
        for (const auto& model : world2D.models) writer.addModel(model);
        for (const auto& model : world3D.models) writer.addModel(model);
        writer.build();
        return Places{ZQFuzzNumbers(world2D.models), ZQFuzzNumbers(world3D.models)};
    }();
    return made;
}

// ZQ_FUZZ_VERBOSE set: each number set is printed, and the player's log is not silenced, so
// that a finding shows what led to it.
bool verbose() {
    static const bool on = std::getenv("ZQ_FUZZ_VERBOSE") != nullptr;
    return on;
}

void applyRecords(const ZQFuzzNumbers& numbers, const std::vector<std::shared_ptr<ZQModel>>& models,
                  const uint8_t* data, size_t size) {
    for (size_t at = 0; at + kRecordBytes <= size; at += kRecordBytes) {
        const size_t index = data[at] | static_cast<size_t>(data[at + 1]) << 8;
        uint32_t bits;
        std::memcpy(&bits, data + at + 2, sizeof bits);
        if (verbose()) {
            float value;
            std::memcpy(&value, &bits, sizeof value);
            std::fprintf(stderr, "fuzz: %s = %g (%d)\n", numbers.describe(models, index).c_str(),
                         static_cast<double>(value), static_cast<int>(bits));
        }
        numbers.set(models, index, bits);
    }
}

void enter2D(const uint8_t* data, size_t size) {
    ZQFuzzWorld2D world = zqMakeFuzzWorld2D();
    applyRecords(places().world2D, world.models, data, size);
    for (const auto& model : world.models) ZQModelController::getInstance()->addModel(model);
    ZQScoreStore::getInstance().setWorldNameSource([] { return ZQPScreenNavigator::getInstance().currentWorld(); });
    ZQPScreenNavigator& navigator = ZQPScreenNavigator::getInstance();
    if (navigator.enterWorldOf(world.node)) {
        if (cocos2d::Scene* scene = navigator.getScene()) {
            director()->replaceScene(scene);
            runFrames(kFrames);
        }
    }
    director()->replaceScene(cocos2d::Scene::create());
    runFrames(1);
    ZQPInputController::destroyInstance();
    ZQGameFieldSettings::getInstance()->resetSaveDepth();
    ZQPScreenRunner::getInstance()->reset();
    navigator.reset();
    ZQScoreStore::getInstance().setWorldNameSource(nullptr);
    ZQScoreStore::getInstance().clearAll();
}

void enter3D(const uint8_t* data, size_t size) {
    ZQFuzzWorld3D world = zqMakeFuzzWorld3D();
    applyRecords(places().world3D, world.models, data, size);
    auto settings = ZQModelGeneralSettings::getInstance();
    dynamic_cast<ZQAttributeSize&>(*settings->attribute("Design Size")).mutableValue() = cocos2d::Size(1136, 640);
    dynamic_cast<ZQAttributeBool&>(*settings->attribute("Scenes Randomized")).setValue(false, true);
    for (const auto& model : world.models) ZQModelController::getInstance()->addModel(model);
    ZQScene* host = ZQScene::create();
    host->scheduleUpdate();
    director()->replaceScene(host);
    runFrames(1);
    auto* screen = new ZQScreenScene3D(world.scene);
    host->addChild(screen, 0, 0);
    screen->init();
    runFrames(kFrames);
    screen->release();
    director()->replaceScene(cocos2d::Scene::create());
    runFrames(1);
    ZQScene3DHooks::set({});
    ZQSchemaHooks::set({});
    ZQModelGeneralSettings::destroyInstance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    places();
    if (verbose()) zqSetLogSink({});
    if (size == 0) return 0;
    zqSrand(1);
    ZQModelController::getInstance()->clear();
    if (data[0] % 2 == 0) enter2D(data + 1, size - 1);
    else enter3D(data + 1, size - 1);
    ZQModelController::getInstance()->clear();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
