/*
 * Builds a small 3D world for a test and takes it down again. SetUp makes a new scene model and a
 * host scene; a test then adds sections and entities to the model, and open() registers the models
 * and puts the screen over them into the host. Tests may run TearDown and SetUp again between
 * cases.
 */
#include "tests/scene3d/ZQSceneFixture.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQScene.h"
#include "scene3d/ZQScene3DHooks.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAssetActor.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelLevelBorder.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQSchemaHooks.h"
#include "tests/support/ZQSceneModelBuilder.h"

namespace zqtest {

void SceneFixture::SetUp() {
    HeadlessEngineTest::SetUp();
    ZQModelController::getInstance()->clear();
    static_cast<ZQAttributeSize*>(ZQModelGeneralSettings::getInstance()->attribute("Design Size"))->mutableValue() =
        cocos2d::Size(1136, 640);
    // Matches the Design Size setting above; change the two together.
    director->getOpenGLView()->setDesignResolutionSize(1136, 640, cocos2d::ResolutionPolicy::FIXED_WIDTH);
    sceneModel = ZQModelScene::create("World");
    // Sections come only when a test asks: none added ahead, none chosen at random.
    static_cast<ZQAttributeInt*>(sceneModel->attribute("Adding Threshold"))->setValue(0, true);
    static_cast<ZQAttributeBool*>(ZQModelGeneralSettings::getInstance()->attribute("Scenes Randomized"))
        ->setValue(false, true);
    host = ZQScene::create();
    host->scheduleUpdate();
    director->replaceScene(host);
    // replaceScene only queues the host; this frame makes it the running scene, so the world
    // enters as soon as open() adds it.
    runFrames(1);
}

void SceneFixture::TearDown() {
    // Drops the reference that new gave in open(); world is still null if the test never opened
    // the screen.
    if (world) world->release();
    world = nullptr;
    ZQScene3DHooks::set({});
    ZQSchemaHooks::set({});
    ZQModelController::getInstance()->clear();
    // The settings changed in SetUp or by the test go with this instance.
    ZQModelGeneralSettings::destroyInstance();
    HeadlessEngineTest::TearDown();
}

std::shared_ptr<ZQModelLevelSection> SceneFixture::section(const std::string& name, float length) {
    return zqtest::addStraightSection(*sceneModel, name, length);
}

std::shared_ptr<ZQModelEntityAsset> SceneFixture::place(const std::shared_ptr<ZQModel>& parent,
                                                        const std::string& assetName, const cocos2d::Vec3& position,
                                                        bool actor) {
    return zqtest::placeEntity(parent ? *parent : static_cast<ZQModel&>(*sceneModel), assets, assetName, position, actor);
}

ZQScreenScene3D* SceneFixture::open() {
    ZQModelController* controller = ZQModelController::getInstance();
    for (const auto& asset : assets) controller->addModel(asset);
    controller->addModel(sceneModel);
    world = new ZQScreenScene3D(sceneModel);
    host->addChild(world, 0, 0);
    // Runs after addChild, so the screen already has its parent during init.
    world->init();
    return world;
}

}  // namespace zqtest
