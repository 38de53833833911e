/*
 * Builds a small 3D world for script tests in two stages. SetUp resets the shared model and score
 * state, fills a scene model with sections and entities, and puts an empty host scene on the
 * director. A test may still edit the models before it calls open(), which registers them, builds
 * the live world from the scene model and gives scripts its object as the global "scene". TearDown
 * undoes both stages, the base fixture last.
 */
#include "tests/script/ZQScene3DScriptFixture.h"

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
#include "script/ZQJsEngine.h"
#include "script/ZQScriptController.h"
#include "services/ZQScoreStore.h"

namespace zqtest {

void Scene3DScriptTest::SetUp() {
    ScriptTest::SetUp();
    ZQModelController::getInstance()->clear();
    ZQScoreStore::getInstance().clearAll();
    static_cast<ZQAttributeSize*>(ZQModelGeneralSettings::getInstance()->attribute("Design Size"))->mutableValue() =
        cocos2d::Size(480, 320);
    static_cast<ZQAttributeBool*>(ZQModelGeneralSettings::getInstance()->attribute("Scenes Randomized"))
        ->setValue(false, true);
    sceneModel = ZQModelScene::create("World");
    static_cast<ZQAttributeInt*>(sceneModel->attribute("Adding Threshold"))->setValue(0, true);
    sectionOne = section("One", 20.0f);
    sectionTwo = section("Two", 10.0f);
    // Not kept in a member, unlike the other two, so a test has to reach this muted section
    // through sceneModel.
    section("Quiet", 10.0f)->setMuted(true);
    place(nullptr, "Crate", cocos2d::Vec3(1, 0, 0));
    place(nullptr, "Hero", cocos2d::Vec3(), true);
    place(sectionOne, "Rock", cocos2d::Vec3(0, 0, -2));
    host3D = ZQScene::create();
    host3D->scheduleUpdate();
    director->replaceScene(host3D);
    runFrames(1);
}

void Scene3DScriptTest::TearDown() {
    // Stays null in a test that never calls open(). Otherwise two references go: the parent's from
    // addChild, then the one the fixture holds from new.
    if (world) {
        world->removeFromParentAndCleanup(true);
        world->release();
    }
    world = nullptr;
    director->purgeDirector();
    ZQScene3DHooks::set({});
    ZQSchemaHooks::set({});
    // Drops the design size and randomizing flag set in SetUp, so they can't carry over into the
    // next test.
    ZQModelGeneralSettings::destroyInstance();
    ZQScoreStore::getInstance().clearAll();
    ScriptTest::TearDown();
}

std::shared_ptr<ZQModelLevelSection> Scene3DScriptTest::section(const std::string& name, float length) {
    return zqtest::addStraightSection(*sceneModel, name, length);
}

std::shared_ptr<ZQModelEntityAsset> Scene3DScriptTest::place(const std::shared_ptr<ZQModel>& parent,
                                                            const std::string& assetName,
                                                            const cocos2d::Vec3& position, bool actor) {
    // A null parent means the scene model itself. The list m_assets goes along because open()
    // registers its assets with the controller.
    return zqtest::placeEntity(parent ? *parent : static_cast<ZQModel&>(*sceneModel), m_assets, assetName, position, actor);
}

void Scene3DScriptTest::open() {
    ZQModelController* controller = ZQModelController::getInstance();
    for (const auto& asset : m_assets) controller->addModel(asset);
    controller->addModel(sceneModel);
    host();  // the scene makes its script object as it is built
    world = new ZQScreenScene3D(sceneModel);
    host3D->addChild(world, 0, 0);
    world->init();
    steps(1);
    JSContext* cx = host()->getContext();
    JS::RootedObject global(cx, host()->getGlobal());
    // Rooted, since setting the property may allocate and so start a garbage collection.
    JS::RootedValue sceneObject(cx, JS::ObjectValue(*world->getJsObject()));
    JS_SetProperty(cx, global, "scene", sceneObject);
}

}  // namespace zqtest
