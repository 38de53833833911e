#include "screens/ZQPScreenScene.h"

#include <algorithm>
#include <cfloat>

#include "common/ZQLog.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "game2d/ZQ2DUtilities.h"
#include "game2d/ZQPContactListener.h"
#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAsset.h"
#include "game2d/ZQPObjectButton.h"
#include "game2d/physics/GLESDebugDraw.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "model/ZQModelController.h"
#include "schema/ZQGameFieldSettings.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelComponentHealth.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelScreenScene.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenUi.h"
#include "services/ZQPObjectAccelerometer.h"
#include "services/ZQPSettingsController.h"

namespace {

constexpr int kVelocityIterations = 6;
constexpr int kPositionIterations = 6;
// The smoothed lag never grows beyond this.
constexpr float kMaxLag = 0.071428575f;
constexpr float kFlashLayerScale = 1.2f;
constexpr int kFlashLayerZOrder = 1;
constexpr float kDyingSpeedDecay = 0.1f;
constexpr float kDefaultGameOverDelay = 1.0f;
constexpr size_t kCacheLine = 64;
// How much of a runtime object, and of each of its parts (animations, texts), the walk asks
// for ahead: about the whole of each (a unit, a powerup; an animation object).
constexpr size_t kObjectBytes = 17 * kCacheLine;
constexpr size_t kPartBytes = 10 * kCacheLine;
// How many objects ahead of the one it updates the walk asks for an object's memory.
constexpr size_t kObjectsAhead = 3;

// The field's objects lie wherever they were made, their parts and their lists of parts
// wherever theirs were: a walk over them waits on memory at every object, one read after
// another (the object, its list of children, each child). Asking for each of them a step
// before the walk needs it, a few objects ahead, hides most of that wait (a prefetch never
// faults, past an object's end either).
void prefetchBytes(const void* at, size_t bytes) {
    const char* from = static_cast<const char*>(at);
    for (size_t offset = 0; offset < bytes; offset += kCacheLine) __builtin_prefetch(from + offset);
}

void prefetchAhead(const std::vector<cocos2d::Node*>& nodes, size_t index) {
    if (index + kObjectsAhead < nodes.size()) prefetchBytes(nodes[index + kObjectsAhead], kObjectBytes);
    // Asked for a step before: its list of children can be read now, and the children
    // themselves a step later.
    if (index + kObjectsAhead - 1 < nodes.size())
        __builtin_prefetch(nodes[index + kObjectsAhead - 1]->getChildren().data());
    if (index + 1 < nodes.size())
        for (const cocos2d::Node* part : nodes[index + 1]->getChildren()) prefetchBytes(part, kPartBytes);
}

}  // namespace

ZQPScreenScene* ZQPScreenScene::create() {
    auto* field = new ZQPScreenScene();
    if (!field->init()) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

cocos2d::Scene* ZQPScreenScene::createScene() {
    cocos2d::Scene* scene = cocos2d::Scene::create();
    ZQPScreenScene* field = create();
    if (!scene || !field) return nullptr;
    scene->addChild(field, 0, kScreenTag);
    if (ZQPScreenUi* overlay = field->overlayScreen()) scene->addChild(overlay->camera());
    return scene;
}

ZQPScreenScene::ZQPScreenScene(std::shared_ptr<ZQModelScreen> model)
    : ZQPScreen(std::move(model)), m_lastProgress(-FLT_MAX) {}

ZQPScreenScene::~ZQPScreenScene() {
    zqLog("ZQPScreenScene - deallocated");
    stopBeingCurrent();
    // Everything that holds a body goes while the world is still there.
    if (m_cameraNode) m_cameraNode->removeAllChildrenWithCleanup(true);
    for (SpawnRequest& request : m_spawnQueue) request.object->release();
    m_spawnQueue.clear();
    for (SectionRecord& record : m_creationQueue)
        for (cocos2d::Node* node : record.createdObjects) node->release();
    m_creationQueue.clear();
    if (m_inputController) {
        if (ZQPInputController::hasInstance() && ZQPInputController::getInstance() == m_inputController)
            ZQPInputController::destroyInstance();
        m_inputController->release();
        m_inputController = nullptr;
    }
    m_playScreenNames.clear();
    m_mirrors.clear();
    m_backgroundLayers.clear();
    m_levelSections.clear();
    if (m_flashLayer) m_flashLayer->release();
    delete m_world;
    delete m_contactListener;
    delete m_debugDraw;
    m_generalSettings.reset();
}

float ZQPScreenScene::selectedCharacterGameOverDelay() const {
    const auto characters = ZQModelController::getInstance()->modelsOfType<ZQModelAssetCharacter>();
    const int selected = ZQPSettingsController::getInstance()->getSelectedCharacter();
    if (selected < 0 || static_cast<size_t>(selected) >= characters.size()) return kDefaultGameOverDelay;
    const auto& character = characters[static_cast<size_t>(selected)];
    return std::max(character->cameraFlash(), character->gameOverDelay());
}

std::shared_ptr<ZQModelScreen> ZQPScreenScene::findScreenModel(const std::string& key) {
    return ZQBaseModelScreenScene::findOrCreateScreenModel(key);
}

bool ZQPScreenScene::init() {
    ZQPScreenNavigator& navigator = ZQPScreenNavigator::getInstance();
    if (!createObjects(navigator.currentWorld(), false) || !ZQPScreen::init()) return false;
    m_worldModel = std::dynamic_pointer_cast<ZQBaseModelScreenScene>(screenModel());
    if (!m_worldModel) return false;
    m_generalSettings = ZQModelController::getInstance()->firstModelOfType<ZQModelGeneralSettings>();
    if (!m_generalSettings) m_generalSettings = ZQModelGeneralSettings::getInstance();
    m_settings = ZQGameFieldSettings::getInstance();
    m_settings->copyFromScreen(m_worldModel);
    // The current speed is shared by every field of the process: a field starts at its own
    // world's slowest speed, never at whatever speed the last field ended with.
    m_settings->setGameSpeed(m_settings->values().gameSpeedMin);

    // A world whose gravity or time step Box2D cannot take does not start.
    const cocos2d::Vec2 gravity = m_settings->values().gravity;
    if (const char* why = zqb2::worldRefusal(b2Vec2(gravity.x, gravity.y), m_settings->values().simulationTimeScale * kFixedStep)) {
        zqLog("World %s refused: Box2D cannot take %s", m_worldModel->name().c_str(), why);
        return false;
    }
    m_world = new ZQBox2DWorld(b2Vec2(gravity.x, gravity.y));
    m_contactListener = new ZQPContactListener();
    m_world->SetContactListener(m_contactListener);
    m_debugDraw = new GLESDebugDraw();
    m_world->SetDebugDraw(m_debugDraw);

    const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
    const cocos2d::Vec2 centre(window.width / 2.0f, window.height / 2.0f);
    m_rootNode = cocos2d::Node::create();
    m_cameraNode = ZQPGameFieldCamera::create();
    m_cameraNode->setGameField(this);
    m_cameraNode->setScreenModel(m_worldModel);
    addChild(m_rootNode);
    m_rootNode->setPosition(centre);
    cocos2d::Node* holder = cocos2d::Node::create();
    holder->setPosition(-centre);
    holder->addChild(m_cameraNode);
    m_rootNode->addChild(holder);

    m_flashLayer = createSolidColorSprite(cocos2d::Size(window.width * kFlashLayerScale, window.height * kFlashLayerScale),
                                          cocos2d::Color4B(255, 255, 255, 255));
    if (m_flashLayer) {
        m_flashLayer->retain();
        m_flashLayer->setColor(cocos2d::Color3B::WHITE);
        m_flashLayer->setPosition(centre);
        m_flashLayer->setOpacity(0);
        addChild(m_flashLayer, kFlashLayerZOrder);
    }
    placeWalls();
    setKeypadEnabled(true);

    // The field's own controller becomes the shared one; a controller made before stays
    // with whoever holds it, out of the keys' way.
    ZQPInputController::destroyInstance();
    m_inputController = ZQPInputController::getInstance();
    m_inputController->retain();

    m_gameOverDelay = selectedCharacterGameOverDelay();
    scheduleUpdate();
    setTouchEnabled(true);
    bindButtonAction("kPauseButton", [this](ZQPObjectButton* sender) { pause(sender); });
    bindButtonAction("kRestartButton", [this](ZQPObjectButton* sender) { restart(sender); });

    m_levelSections = m_worldModel->levelSections();
    createBackgroundLayers();

    const std::string screenKey = navigator.currentScreenKey();
    if (!screenKey.empty()) {
        ZQPScreenUi* overlay = ZQPScreenUi::create(nullptr);
        if (overlay->init()) {
            attachOverlay(overlay);
            m_playScreenNames.insert(screenKey);
        }
    } else {
        ZQPObjectAccelerometer::getInstance()->setModel(nullptr);
        m_inputController->setEnabled(true);
    }
    return true;
}

void ZQPScreenScene::onEnter() {
    cocos2d::Node::onEnter();
    if (!m_world) return;  // never initialised: nothing to play
    becomeCurrent();
    reset();
    if (auto health = m_inputController->firstCharacterHealthModel()) health->setRemainingLives(health->lives());
}

void ZQPScreenScene::onExit() {
    stopBeingCurrent();
    // What a powerup changed in the shared settings ends with the field.
    if (m_settings) m_settings->resetSaveDepth();
    ZQPScreen::onExit();
}


// ---- the frame ----

void ZQPScreenScene::update(float dt) {
    if (!m_world) return;
    // Kept alive: a restart or a finished level may replace this field's scene.
    retain();
    runFrame(dt);
    // Releases that came in this frame together with their presses follow now that the
    // presses have acted.
    if (m_inputController) m_inputController->frameEnded();
    release();
}

void ZQPScreenScene::runFrame(float dt) {
    ZQPScreen::update(dt);
    if (m_pendingRestartRequest != 0) {
        const int bits = m_pendingRestartRequest;
        m_pendingRestartRequest = 0;
        handleRestartRequest(bits);
    }
    if (m_gameOver) {
        for (cocos2d::Node* child : std::vector<cocos2d::Node*>(m_cameraNode->getChildren())) {
            auto* asset = ZQPObjectAsset::ofObject(ZQPObject::of(child));
            if (asset && (asset->objectKind() == kZQPObjectUnit || asset->objectKind() == kZQPObjectPowerup))
                asset->updateIdleSound(dt);
        }
    }
    if (m_paused || m_gameOver) return;
    m_inputController->update(kFixedStep);
    m_cameraNode->setFocusPoint(m_inputController->focusPoint());
    m_cameraNode->setCharactersRect(m_inputController->charactersBounds());
    m_cameraNode->update(kFixedStep);
    placeWalls();

    // The lag is smoothed and kept, but never changes, adds or skips a step: each frame
    // runs exactly one world step and one fixed step.
    m_smoothedLag = 0.95f * m_smoothedLag + 0.05f * std::max(0.0f, dt - kFixedStep);
    if (m_smoothedLag > kMaxLag) m_smoothedLag = kMaxLag;
    zqb2::step(m_world, m_settings->values().simulationTimeScale * kFixedStep, kVelocityIterations, kPositionIterations,
               m_worldModel->name());
    fixedUpdate(kFixedStep);

    stepEffects(dt);
    processSpawnQueue();
    updateObjectCreationQueue();
    if (!m_paused && !m_inputController->anyCharacterAlive()) startDying(dt);
}

void ZQPScreenScene::startDying(float dt) {
    m_speedDecay = kDyingSpeedDecay;
    if (m_overlayScreen) {
        setOverlayInput(false);
        if (m_overlayScreen->screenModel() && m_overlayScreen->screenModel()->stopBgmOnDeath())
            m_overlayScreen->stopBackgroundMusic();
    }
    m_gameOverDelay -= dt;
    if (m_gameOverDelay < 0.0f) setGameOver(true);
}

void ZQPScreenScene::fixedUpdate(float dt) {
    std::vector<ZQPObject*> removed;
    // The window is compared once for the whole walk.
    destroyArea();
    for (size_t i = 0; i < m_cameraNode->getChildrenCount(); ++i) {
        cocos2d::Node* child = m_cameraNode->getChildren()[i];
        prefetchAhead(m_cameraNode->getChildren(), i);
        child->retain();
        child->update(dt);
        if (auto* object = ZQPObject::of(child); object && object->getParent() == m_cameraNode) {
            checkDestroyAreaDuringWalk(object);
            if (object->state() == kZQPObjectStateRemoved) {
                object->retain();
                removed.push_back(object);
            }
        }
        child->release();
    }
    for (ZQPObject* object : removed) {
        m_cameraNode->removeChild(object, true);
        removeMirror(object);
    }
    m_inputController->removeMotorsOf(removed);
    for (ZQPObject* object : removed) object->release();
    stepGameSpeed();
    countProgress();
    streamSections();
    scrollBackgroundLayers(dt);
    if (m_magnetActive) pullPowerups();
}

void ZQPScreenScene::stepGameSpeed() {
    const ZQGameFieldSettings::Values& values = m_settings->values();
    float speed = values.gameSpeed;
    if (m_speedDecay > 0.0f) {
        speed = std::max(0.0f, speed - m_speedDecay);
    } else {
        speed += values.gameSpeedIncrease;
        if (values.gameSpeedMin > speed) speed = values.gameSpeedMin;
        if (speed > values.gameSpeedMax) speed = values.gameSpeedMax;
    }
    m_settings->setGameSpeed(speed);
}

// ---- the screen-edge walls ----

void ZQPScreenScene::placeWalls() {
    if (!m_world || !m_cameraNode || !m_worldModel) return;
    if (!m_walls) {
        // One static body of the camera; a fixture along each edge of the object frame that
        // blocks, taking characters only.
        const cocos2d::Rect& frame = m_cameraNode->frameRect();
        const float k = zqb2::kMetresPerUnit;
        const b2Vec2 corners[4] = {b2Vec2(frame.getMinX() * k, frame.getMaxY() * k), b2Vec2(frame.getMaxX() * k, frame.getMaxY() * k),
                                   b2Vec2(frame.getMaxX() * k, frame.getMinY() * k), b2Vec2(frame.getMinX() * k, frame.getMinY() * k)};
        b2BodyDef definition;
        zqb2::setBodyOwner(definition, m_cameraNode);
        m_walls = zqb2::createBody(m_world, definition, m_worldModel->name());
        if (!m_walls) return;
        // Edges in the order of the world's edge states: top, right, bottom, left.
        for (int edge = 0; edge < 4; ++edge) {
            if (m_worldModel->objectFrameState(edge) != ZQPGameFieldCamera::kEdgeBlocks) continue;
            b2EdgeShape shape;
            shape.SetTwoSided(corners[edge], corners[(edge + 1) % 4]);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.filter.categoryBits = ZQPContactListener::kSolidCategory;
            fixture.filter.maskBits = ZQPContactListener::kCharacterCategory;
            zqb2::createFixture(m_walls, fixture, m_worldModel->name());
        }
    }
    const cocos2d::Vec2 camera = m_cameraNode->getPosition();
    zqb2::setTransform(m_walls, b2Vec2(-camera.x * zqb2::kMetresPerUnit, -camera.y * zqb2::kMetresPerUnit), 0.0f);
}

// ---- small screen operations ----

void ZQPScreenScene::pressHighlightedButton() {
    if (m_overlayScreen) m_overlayScreen->pressHighlightedButton();
}

void ZQPScreenScene::moveHighlight(int direction) {
    if (m_overlayScreen) m_overlayScreen->moveHighlight(direction);
}

bool ZQPScreenScene::shouldShowBanner() {
    if (m_overlayScreen && m_overlayScreen->screenModel()) return m_overlayScreen->screenModel()->shouldShowBanner();
    return screenModel() && screenModel()->shouldShowBanner();
}

void ZQPScreenScene::onButtonActivated(ZQPObjectButton* sender) {
    if (phase() == kPhaseClosing || !sender || !sender->buttonModel()) return;
    std::shared_ptr<ZQModel> model = sender->buttonModel();
    runExitAnimation([this, model] { openModel(model); });
}

void ZQPScreenScene::openModel(const std::shared_ptr<ZQModel>& model) {
    if (!model) return;
    ZQPScreenNavigator& navigator = ZQPScreenNavigator::getInstance();
    if (navigator.followConnection(model->name(), false, 0)) replaceScene(navigator.getScene());
}
