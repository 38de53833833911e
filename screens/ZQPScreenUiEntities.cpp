// The UI screen's 3D side: its orthographic camera entity and its sun, the entity proxies
// that scripts create by asset name, and the bookkeeping that brings them into the screen's
// objects and takes them out once they are marked removed.
#include <algorithm>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQEntityLightSunCc.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelAssetUnitActorUi.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelLightSun.h"
#include "schema/ZQModelObjectEntityProxy.h"
#include "screens/ZQPScreenUi.h"

namespace {

constexpr float kCameraNear = -1000.0f;
constexpr float kCameraFar = 1000.0f;
constexpr int8_t kCameraDepth = 100;
// Meshes outside a 3D scene take the lights of this flag.
constexpr unsigned kUiLightFlag = 2;

// The first actor asset of that name: unit actors, then UI actors, in registry order.
std::shared_ptr<ZQModelAsset> actorNamed(const std::string& name) {
    ZQModelController* controller = ZQModelController::getInstance();
    for (const auto& model : controller->modelsOfType<ZQModelAssetUnitActor>())
        if (model->name() == name) return model;
    for (const auto& model : controller->modelsOfType<ZQModelAssetUnitActorUi>())
        if (model->name() == name) return model;
    return nullptr;
}

}  // namespace

// The camera sits at the origin of a camera model placed at (0, 0, 0), turned by nothing;
// its projection keeps the design area centred in the window (the host scene refits it by
// its flag when the window changes).
void ZQPScreenUi::createCamera() {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    const cocos2d::Size window = director->getWinSize();
    const cocos2d::Size design = ZQModelGeneralSettings::getInstance()->designSize();
    const cocos2d::Vec2 offset((window.width - design.width) / 2.0f, (window.height - design.height) / 2.0f);
    auto model = ZQModelCamera::create("UI Camera");
    model->setPosition(cocos2d::Vec3::ZERO);
    model->setRotation(cocos2d::Vec3::ZERO);
    m_uiCamera = ZQEntityCameraCc::create(model, nullptr);
    m_uiCamera->retain();
    cocos2d::Camera* engineCamera = m_uiCamera->engineCamera();
    engineCamera->initOrthographic(-offset.x, window.width - offset.x, -offset.y, window.height - offset.y, kCameraNear,
                                   kCameraFar);
    engineCamera->setCameraFlag(cocos2d::CameraFlag::USER2);
    engineCamera->setDepth(kCameraDepth);
    setCameraMask(kUiCameraMask, true);
}

// From (0, 10, 0), turned -62 degrees about x: light falls down and away from the viewer.
void ZQPScreenUi::createSunLight() {
    auto model = ZQModelLightSun::create("Sun");
    model->setPosition(cocos2d::Vec3(0.0f, 10.0f, 0.0f));
    model->setRotation(cocos2d::Vec3(-62.0f, 0.0f, 0.0f));
    m_sunLight = ZQEntityLightSunCc::create(model, nullptr);
    m_sunLight->setLightFlag(kUiLightFlag);
    addChild(m_sunLight);
}

cocos2d::Node* ZQPScreenUi::camera() const { return m_uiCamera; }

ZQEntityCc* ZQPScreenUi::cameraEntity() const { return m_uiCamera; }

ZQEntityAssetCc* ZQPScreenUi::createEntityByName(const std::string& name, cocos2d::Node* parent) {
    const std::shared_ptr<ZQModelAsset> asset = actorNamed(name);
    if (!asset) return nullptr;
    auto proxy = ZQModelObjectEntityProxy::create(name);
    auto entityModel = ZQModelEntityAsset::create();
    entityModel->setAsset(asset);
    proxy->setAsset(asset);
    proxy->addChild(entityModel, true);
    ZQEntityAssetCc* entity = ZQEntityAssetCc::createForObject(proxy, nullptr);
    if (!entity) return nullptr;
    entity->setCameraMask(getCameraMask(), true);
    entity->activate();
    entity->startComponents();
    mutableObjectsByModel()[proxy] = entity;
    m_createdEntities.push_back(entity);
    (parent ? parent : uiLayer())->addChild(entity, proxy->zDepth());
    return entity;
}

ZQEntityCc* ZQPScreenUi::createEntity(const std::string& name, cocos2d::Node* parent) {
    return createEntityByName(name, parent);
}

void ZQPScreenUi::updateEntities() {
    std::vector<cocos2d::Node*>& objects = mutableObjects();
    objects.insert(objects.end(), m_createdEntities.begin(), m_createdEntities.end());
    m_createdEntities.clear();
    std::vector<std::shared_ptr<ZQModel>> removed;
    for (const auto& [model, node] : objectsByModel()) {
        if (!model || model->classId() != ZQModelObjectEntityProxy::staticClassId()) continue;
        if (auto* entity = dynamic_cast<ZQEntityAssetCc*>(node); entity && entity->isRemoved()) removed.push_back(model);
    }
    for (const auto& model : removed) removeObjectOfModel(model);
}
