/*
 * Runs a 3D scene as an engine layer: it builds entities from the scene model, advances them by a
 * fixed step and draws them through a list of render passes. init() does the building and must
 * succeed before the scene is of use, since the camera, the path and the physics are set up there.
 * From then on update() moves pending entities, components, entities, the path and physics in that
 * order, while visit() hands drawing to the passes when the scene's own camera is visiting. Pause,
 * shadow and camera state is shared between the two, so the setters further down take effect on
 * the next step or draw. UI screens are siblings of this layer under its parent, not children.
 */
#include "scene3d/ZQScreenScene3D.h"

#include <algorithm>

#include "common/ZQLog.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "game2d/ZQDummyTexture.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQBaseAttribute.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQEntityGroundCc.h"
#include "scene3d/ZQEntityLightSunCc.h"
#include "scene3d/ZQPostEffects.h"
#include "scene3d/ZQRenderPass.h"
#include "scene3d/ZQScene3DHooks.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQShadowmapPass.h"
#include "scene3d/physics/ZQScenePhysics.h"
#include "schema/ZQModelAssetActor.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQSchemaHooks.h"
#include "services/ZQScoreStore.h"
#include "services/ZQServices.h"
#include "services/ZQSound.h"

namespace {

// Pausing and resuming must name the same owner, or the sounds stopped by setPaused() would not
// come back from showUiScreen().
constexpr int kSceneSoundOwner = 1;

// The attribute holds channels from 0 to 255 while the engine wants 0 to 1, so the default 37
// becomes about 0.145. Alpha is always 1, whatever the attribute says.
cocos2d::Color4F backgroundColorOf(const ZQModelScene& model) {
    auto* attribute = dynamic_cast<ZQAttributeColor*>(model.attribute("Background Color"));
    const cocos2d::Color4F color = attribute ? attribute->value() : cocos2d::Color4F(37, 37, 37, 255);
    return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f};
}

}  // namespace

ZQScreenScene3D::ZQScreenScene3D(const std::shared_ptr<ZQModel>& sceneModel)
    : ZQCompound(sceneModel, Owner{this, this, nullptr, nullptr}), m_model(ZQModelScene::castFrom(sceneModel)) {
    Layer::init();
    // Both modes are needed: a 2D scene that is not essential still draws without the renderer's
    // 2D-only switch.
    m_essential2D = m_model && m_model->isEssentialMode() && m_model->is2DMode();
    // The scene owns its passes and deletes them in the destructor. visit() walks them in list
    // order, so the place of a new pass decides when it runs.
    m_renderPasses.push_back(new ZQForwardPass(this));
    // Idle until a post-effects component configures it.
    m_renderPasses.push_back(new ZQFboPostEffectsPass(this));
    createJsObject(ZQJsClassId::kScene, this);
}

ZQScreenScene3D::~ZQScreenScene3D() {
    zqLog("Scene 3D dealloc");
    unscheduleUpdate();
    for (ZQBaseRenderPass* pass : m_renderPasses) delete pass;
    m_renderPasses.clear();
    // Entities made at once but never activated must not call back into a scene that is gone.
    // Done first: an entity may be listed here and still be pending, and releasing a pending
    // one below may free it.
    for (ZQEntityCc* entity : m_entities) entity->removeCallbacks().erase(this);
    // An entry not yet attached still carries a reference that the scene must give back; an
    // attached one only needs its callback removed.
    for (const Pending& entry : m_pendingEntities)
        if (!entry.attached) entry.entity->release();
        else entry.entity->removeCallbacks().erase(this);
    m_pendingEntities.clear();
    // These callbacks are keyed by the address of the member, not by the scene, so the erase(this)
    // calls above do not cover them.
    if (m_camera) m_camera->removeCallbacks().erase(&m_camera);
    if (m_ground) m_ground->removeCallbacks().erase(&m_ground);
    if (m_sun) m_sun->removeCallbacks().erase(&m_sun);
    if (m_shownUiCamera) m_shownUiCamera->release();
    teardownPhysics();
}

// Returns false without a model, before any score, physics or clear colour has been touched.
bool ZQScreenScene3D::init() {
    if (!m_model) return false;
    ZQScene3DHooks::get().callEnterWorld(m_model->name());
    scoreBookkeeping();
    setupPhysics();
    m_clearColor = backgroundColorOf(*m_model);
    cocos2d::Director::getInstance()->setClearColor(m_clearColor);
    m_pathSpeed = m_model->speed();
    // Cleared before the tree is built, so that the check after it tells whether the scene brought
    // a camera of its own.
    m_camera = nullptr;
    createEntityTree(m_model, this, 0);
    if (!m_camera) createDefaultCamera();
    m_scenePath = ZQScenePath::create(this, m_model->levelSections());
    addChild(m_scenePath);
    initComponents();
    // The path lays its first section only after the components are initialised, and they start
    // once that section is there.
    m_scenePath->start();
    scheduleUpdate();
    // The mask reaches only the children present now, including the first section; later ones need
    // their own, as the camera dummy does.
    setCameraMask(kCameraMask, true);
    openUiScreen();
    addCameraDummy();
    startComponents();
    m_firstFrame = true;
    // A muted scene hides its layer, as games made with it expect.
    if (m_model->isMuted()) setVisible(false);
    return true;
}

// The world's running score leaves the global one, and the world starts from zero.
void ZQScreenScene3D::scoreBookkeeping() {
    ZQScoreStore& store = ZQScoreStore::getInstance();
    ZQScoreEntry& world = store.entry(m_model->name());
    ZQScoreEntry& global = store.entry("");
    // Taking the world's share out first avoids counting it twice: a global 120 with a world 50
    // leaves 70. The floor at zero covers a world value larger than the global one.
    global.distance.current = std::max(0.0f, global.distance.current - world.distance.current);
    global.points.current = std::max(0, global.points.current - world.points.current);
    global.coins.current = std::max(0, global.coins.current - world.coins.current);
    world.distance.current = 0.0f;
    world.points.current = 0;
    world.coins.current = 0;
}

// Used only when the entity tree made no camera. A 2D scene is viewed straight on from 10 units
// along z; a 3D one from 6 up and 8 back, turned -30 degrees about x, in perspective.
void ZQScreenScene3D::createDefaultCamera() {
    auto model = ZQModelCamera::create("");
    if (m_model->is2DMode()) {
        model->setPosition(cocos2d::Vec3(0.0f, 0.0f, 10.0f));
        model->setRotation(cocos2d::Vec3());
    } else {
        model->setPosition(cocos2d::Vec3(0.0f, 6.0f, 8.0f));
        model->setRotation(cocos2d::Vec3(-30.0f, 0.0f, 0.0f));
        model->setProjection("kPerspective");
    }
    model->setScale(cocos2d::Vec3(1.0f, 1.0f, 1.0f));
    model->setOrthographicScale(1.0f);
    createEntityFromModel(model, this, 0, true);
}

void ZQScreenScene3D::openUiScreen() {
    // Only the first link of the port counts; a port without links, or whose first link has no
    // model, opens nothing.
    ZQBaseAttribute* port = m_model->uiPort();
    if (!port || port->links().empty() || !port->links().front()->model()) return;
    ZQSchemaHooks::get().callOpenModel(port->links().front()->model()->sharedFromThis());
}

// Something of the scene's camera always draws, so that the camera's pass runs.
void ZQScreenScene3D::addCameraDummy() {
    if (!m_camera) return;
    cocos2d::Sprite* dummy = cocos2d::Sprite::createWithTexture(getDummyTexture());
    if (!dummy) return;
    // As a child of the camera it moves along with it, and the negative z keeps it in front, since
    // engine cameras look down -z. Zero opacity keeps it unseen.
    dummy->setPosition3D(cocos2d::Vec3(0.0f, 0.0f, -2.0f));
    dummy->setOpacity(0);
    dummy->setCameraMask(kCameraMask);
    m_camera->engineCamera()->addChild(dummy);
}

// The frame time is ignored and kStep is used throughout, so the scene advances by the same amount
// per call however long the frame took.
void ZQScreenScene3D::update(float) {
    if (m_firstFrame) {
        m_firstFrame = false;
        if (cocos2d::Scene* host = getScene())
            for (cocos2d::Camera* camera : host->getCameras())
                if (camera->getCameraFlag() == cocos2d::CameraFlag::DEFAULT) camera->setVisible(false);
    }
    // Checked before the pause, so a restart asked for while paused still happens. The step ends
    // there because the model is being opened anew.
    if (m_restartRequested) {
        m_restartRequested = false;
        ZQSchemaHooks::get().callOpenModel(m_model);
        return;
    }
    if (m_paused) return;
    attachPending();
    updateComponents(kStep);
    updateEntities();
    stepPath();
    if (m_physics) m_physics->step(kStep);
    // Comes last so that the shadow camera is fitted to where the camera ended up in this step.
    if (m_sun && m_camera && m_shadowsEnabled) m_sun->fitShadowCamera(m_camera);
}

cocos2d::Vec3 ZQScreenScene3D::eyePosition() const {
    if (!m_camera) return {};
    return m_camera->engineCamera()->getNodeToWorldTransform().getTranslation();
}

// With automatic positioning on, the first actor's place on the path becomes the path position
// before the path updates, so sections are added and dropped around the actor. The static cast
// relies on m_actors holding only entities with an asset model.
void ZQScreenScene3D::stepPath() {
    if (!m_scenePath) return;
    if (!m_actors.empty() && m_scenePath->autoPositionUpdate()) {
        const auto entity = std::static_pointer_cast<ZQModelEntityAsset>(m_actors.front()->model());
        const auto asset = entity ? entity->asset() : nullptr;
        if (asset && asset->classId() == ZQModelAssetActor::staticClassId())
            m_scenePath->setPathPosition(m_scenePath->positionOnPath(m_actors.front(), true));
    }
    m_scenePath->update(kStep);
}

void ZQScreenScene3D::visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) {
    // A visit made while a pass is running finds m_currentRenderPass set and falls through to the
    // plain layer visit, which draws the children instead of starting the passes again.
    if (m_camera && !m_currentRenderPass && cocos2d::Camera::getVisitingCamera() == m_camera->engineCamera()) {
        auto walk = [&](auto step) {
            for (ZQBaseRenderPass* pass : m_renderPasses) {
                if (pass->typeId() == ZQShadowmapPass::staticTypeId() && !m_shadowsEnabled) continue;
                m_currentRenderPass = pass;
                step(pass);
            }
        };
        // Three separate walks: every pass has begun before the first one renders, and none ends
        // until all have rendered.
        walk([&](ZQBaseRenderPass* pass) { pass->begin(renderer); });
        walk([&](ZQBaseRenderPass* pass) { pass->render(renderer, parentTransform, parentFlags); });
        walk([&](ZQBaseRenderPass* pass) { pass->end(renderer); });
        // Without this reset the next frame would take the plain visit and skip the passes.
        m_currentRenderPass = nullptr;
        return;
    }
    renderer->set2DOnly(m_essential2D);
    Layer::visit(renderer, parentTransform, parentFlags);
    // Switched back at once, so that whatever the renderer draws after this layer is not held to
    // 2D.
    renderer->set2DOnly(false);
}

// Calls that change nothing return early, so sounds are paused or resumed only on a real change.
// update() is still called while paused but stops after the restart check.
void ZQScreenScene3D::setPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    if (paused) ZQSound::pauseAll(kSceneSoundOwner);
    else ZQSound::resumeAll(kSceneSoundOwner);
}

void ZQScreenScene3D::gameOver(bool flag) {
    zqLog("GAME OVER from World3d");
    m_gameOverFlag = flag;
    ZQServices::getInstance()->submitLeaderboardScore();
}

// The stored flag also makes visit() skip the shadow map pass and update() leave the sun's shadow
// camera alone. An entity in both lists is told twice, with the same value.
void ZQScreenScene3D::setShadowsEnabled(bool enabled) {
    // Live entities and those waiting to join: their meshes exist from construction on.
    for (ZQEntityCc* entity : m_entities)
        if (auto* asset = dynamic_cast<ZQEntityAssetCc*>(entity)) asset->setShadowsEnabled(enabled);
    for (const Pending& entry : m_pendingEntities)
        if (auto* asset = dynamic_cast<ZQEntityAssetCc*>(entry.entity)) asset->setShadowsEnabled(enabled);
    m_shadowsEnabled = enabled;
}

// Takes channels from 0 to 1, unlike the model's attribute, and passes alpha on as given.
void ZQScreenScene3D::setBackgroundColor(const cocos2d::Color4F& color) {
    m_clearColor = color;
    cocos2d::Director::getInstance()->setClearColor(color);
}

cocos2d::Vec2 ZQScreenScene3D::worldToScreen(const cocos2d::Vec3& point) const {
    return m_camera ? m_camera->worldToScreen(point, false) : cocos2d::Vec2();
}

// Intersects the screen ray with the path plane and scales the hit by 0.02, so 50 scene units make
// one unit of the result. A ray from (5, 100, 0) straight down onto a plane through the origin
// facing up travels 100, hits (5, 0, 0) and gives (0.1, 0, 0). A ray parallel to the plane gives
// the zero vector, as does a missing camera or path.
cocos2d::Vec3 ZQScreenScene3D::screenToWorld(const cocos2d::Vec2& point) const {
    if (!m_camera || !m_scenePath) return cocos2d::Vec3();
    const cocos2d::Ray ray = m_camera->screenRay(point, false);
    const ZQPathPlane plane = m_scenePath->pathPlane();
    const float facing = plane.normal.dot(ray._direction);
    if (facing == 0.0f) return cocos2d::Vec3();
    const float along = plane.normal.dot(plane.point - ray._origin) / facing;
    return (ray._origin + ray._direction * along) * 0.02f;
}

// Tests the stretch between the two points, not an endless ray: from the origin to (0, 0, 10), a
// hit at distance 4 is reported as (0, 0, 4) and one at 12 is left out. Hits come in entity order,
// not nearest first.
std::vector<std::pair<ZQEntityCc*, cocos2d::Vec3>> ZQScreenScene3D::rayTest(const cocos2d::Vec3& from,
                                                                           const cocos2d::Vec3& to) const {
    std::vector<std::pair<ZQEntityCc*, cocos2d::Vec3>> hits;
    const cocos2d::Vec3 direction = (to - from).getNormalized();
    const float length = (to - from).length();
    const cocos2d::Ray ray(from, direction);
    for (ZQEntityCc* entity : m_entities) {
        if (!ZQModelEntityAsset::castFrom(entity->model())) continue;
        float distance = 0.0f;
        // The static cast depends on the model check above: an entity with an asset model is taken
        // to be a ZQEntityAssetCc.
        if (static_cast<ZQEntityAssetCc*>(entity)->intersectsRay(ray, &distance) && distance <= length)
            hits.emplace_back(entity, from + direction * distance);
    }
    return hits;
}

void ZQScreenScene3D::pushNavigation(const std::string& buttonName) {
    ZQScene3DHooks::get().callPushNavigation(buttonName);
}

void ZQScreenScene3D::showUiScreen(cocos2d::Node* screen, cocos2d::Node* screenCamera,
                                   const std::shared_ptr<ZQModel>& screenModel) {
    cocos2d::Node* host = getParent();
    if (!host || !screen) return;
    if (cocos2d::Node* previous = host->getChildByTag(kUiScreenTag)) previous->removeFromParentAndCleanup(true);
    // The old screen is found by its tag, but its camera has none, so it is tracked by a retained
    // pointer that must be released here.
    if (m_shownUiCamera) {
        m_shownUiCamera->removeFromParentAndCleanup(true);
        m_shownUiCamera->release();
        m_shownUiCamera = nullptr;
    }
    screen->setGlobalZOrder(1.0f);
    if (screenCamera) {
        host->addChild(screenCamera);
        m_shownUiCamera = screenCamera;
        m_shownUiCamera->retain();
    }
    host->addChild(screen, screen->getLocalZOrder(), kUiScreenTag);
    // Screens shown while the game runs are remembered as HUD screens, and showing one of them
    // again during a pause resumes the game. With HUD A shown, then a pause and a menu B, B leaves
    // the pause in place because it was never remembered; going back to A ends it.
    if (!m_paused) {
        m_hudScreens.insert(screenModel);
    } else if (m_hudScreens.count(screenModel)) {
        m_paused = false;
        ZQSound::resumeAll(kSceneSoundOwner);
    }
}

// Does nothing until init() has created the path.
void ZQScreenScene3D::addLevel(const std::string& name, bool queue) {
    if (m_scenePath) m_scenePath->addLevelSectionByName(name, queue);
}
