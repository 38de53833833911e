/*
 * Builds a UI screen and turns its button presses into navigation, scene control and service
 * calls. init makes the camera and the objects first, because the binding steps look buttons up by
 * action key. Deferred actions test the closing phase and their own condition at the press, play
 * the closing animation, and only then act. Navigation goes to the 2D game field when one is
 * running, and otherwise to the navigator or the screen runner. The closing phase is the shared
 * guard that keeps a second press from starting another exit.
 */
#include "screens/ZQPScreenUi.h"

#include <utility>

#include "common/ZQLog.h"
#include "game2d/ZQSwitchStates.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/renderer/TextureCache.h"
#include "engine/platform/GLView.h"
#include "game2d/ZQDummyTexture.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectButton.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectButton.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQNodeUI.h"
#include "screens/ZQLoadingPoll.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenScene.h"
#include "screens/ZQPortTarget.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "script/ZQScriptController.h"
#include "services/ZQPObjectAccelerometer.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQProgressReset.h"
#include "services/ZQServices.h"

namespace {

// init plays no music on the screen with this key.
const char* const kStartScreenKey = "ZQPScreenStart";
const char* const kSplashFile = "Default.png";
constexpr int kPauseModeResume = 1;
constexpr int kPauseModeKeep = 2;

// Asked anew at each use and null when no 3D scene runs, so callers test the result even after an
// earlier check.
ZQScreenScene3D* running3DScene() { return ZQPScreenRunner::getInstance()->scene3D(); }

}  // namespace

// The screen comes back before init has run; until then it has no camera, objects or bound
// buttons.
ZQPScreenUi* ZQPScreenUi::create(std::shared_ptr<ZQModelScreen> model) {
    auto* screen = new ZQPScreenUi(std::move(model));
    screen->autorelease();
    return screen;
}

cocos2d::Scene* ZQPScreenUi::createScene(bool loadingMode) {
    auto* screen = new ZQPScreenUi(nullptr);
    // Handed to the autorelease pool before init, so the early return below needs no clean-up of
    // its own.
    screen->autorelease();
    // The mode is set before init, so in loading mode the splash is added ahead of the screen's
    // objects.
    screen->setLoadingMode(loadingMode);
    screen->setTag(kScreenTag);
    if (!screen->init()) return nullptr;
    cocos2d::Scene* scene = cocos2d::Scene::create();
    // The screen draws only through its own camera, which must be in the scene.
    scene->addChild(screen->camera());
    scene->addChild(screen, 0, kScreenTag);
    return scene;
}

// The cast picks out the ZQJsUiScreen part of an object with several bases, which is the side
// scripts talk to.
ZQPScreenUi::ZQPScreenUi(std::shared_ptr<ZQModelScreen> model) : ZQPScreen(std::move(model)) {
    // Only a game that runs scripts has a script host; the screen never starts one.
    if (ZQScriptController::current()) createJsObject(ZQJsClassId::kUi, static_cast<ZQJsUiScreen*>(this));
}

// Covers a script host that started after the screen was constructed: the object is made at the
// first request, and later calls return the same one.
JSObject* ZQPScreenUi::scriptObject() {
    if (!getJsObject() && ZQScriptController::current())
        createJsObject(ZQJsClassId::kUi, static_cast<ZQJsUiScreen*>(this));
    return getJsObject();
}

// Gives back the screen's own reference to the camera, which is separate from the one the scene
// holds as its parent.
ZQPScreenUi::~ZQPScreenUi() {
    unscheduleUpdate();
    if (m_uiCamera) m_uiCamera->release();
}

// The order matters: camera and light, then objects, then the bindings that search those objects.
// False means the screen must not be used; updates and buttons are not set up in that case.
bool ZQPScreenUi::init() {
    // The accelerometer object is shared, so a model set on it earlier is dropped here.
    ZQPObjectAccelerometer::getInstance()->setModel(nullptr);
    // Keys reach the running screen's buttons through the input controller.
    ZQPInputController::getInstance();
    createCamera();
    createSunLight();
    if (!createObjects(ZQPScreenNavigator::getInstance().currentScreenKey(), true) || !ZQPScreen::init()) return false;
    addInvisibleSprite();
    scheduleUpdate();
    bindActions();
    bindWindowModeButtons();
    m_gameServicesButton = findButtonByAction("kGameServices");
    // The conditional yields a temporary string in both cases, and binding it to the reference
    // keeps it alive to the end of the function.
    const std::string& key = screenModel() ? screenModel()->key() : std::string();
    if (key != kStartScreenKey && !key.empty()) playBackgroundMusic();
    bindUnlockCharacterButton();
    // Comes after the bindings, when the buttons' callbacks and visibility are settled.
    if (ZQServices::getInstance()->wantsDefaultHighlight()) highlightDefaultButton();
    // Keys are on again with every new screen: a game field turns them off with its
    // overlay's buttons while its character dies, and the screen that follows (the
    // game-over screen, or the display of play after a restart) must answer the highlight
    // keys and the game's own.
    ZQPInputController::getInstance()->setEnabled(true);
    return true;
}

void ZQPScreenUi::addInvisibleSprite() {
    cocos2d::Sprite* sprite = cocos2d::Sprite::createWithTexture(getDummyTexture());
    if (!sprite) return;
    const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
    sprite->setPosition3D(cocos2d::Vec3(window.width / 2.0f, window.height / 2.0f, -10.0f));
    sprite->setOpacity(0);
    // The screen's own camera draws only nodes that carry its mask, so the sprite needs it to be
    // visited at all.
    sprite->setCameraMask(kUiCameraMask, true);
    addChild(sprite);
}

// A repeated call with the same value does nothing, so the splash is not added twice. Switching
// the mode off stops the polling in update but does not take the splash away.
void ZQPScreenUi::setLoadingMode(bool loadingMode) {
    if (loadingMode == m_loadingMode) return;
    m_loadingMode = loadingMode;
    if (!loadingMode) return;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::GLView* view = director->getOpenGLView();
    cocos2d::Sprite* splash = cocos2d::Sprite::create(kSplashFile);
    // Without a view or a splash image the mode still holds and loading is still polled; only the
    // picture is missing.
    if (!view || !splash) return;
    // The splash shows only while the data loads: the cache lets go of it at once, so that
    // its pixels (a whole screen's worth) go with the loading screen instead of staying
    // under the game's first screens.
    director->getTextureCache()->removeTexture(splash->getTexture());
    const cocos2d::Size window = director->getWinSize();
    const cocos2d::Size frame = view->getFrameSize();
    const float ratio = frame.width / frame.height;
    const float scaleX = view->getScaleX();
    zqLog("scale X: %f Y: %f", scaleX, view->getScaleY());
    splash->setPosition(cocos2d::Vec2(window.width * 0.5f, window.height * 0.5f));
    const cocos2d::Size image = splash->getContentSize();
    // Scales the splash to cover the frame, cropping the surplus. A 1600 by 900 frame (ratio 1.78)
    // and a 1024 by 768 image (1.33) give 1600 / 1024 = 1.5625, so the image is 1200 high and
    // overflows the 900.
    const float scale = ratio > image.width / image.height ? frame.width / image.width : frame.height / image.height;
    // The scale so far is in frame pixels; dividing by the view's scale turns it into design
    // units. With a view scale of 2, 1.5625 becomes about 0.78.
    splash->setScale(scale / scaleX);
    splash->setCameraMask(getCameraMask(), true);
    addChild(splash);
}

void ZQPScreenUi::update(float dt) {
    ZQPScreen::update(dt);
    updateEntities();
    // The sign-in state can change while the screen is up, so the button follows it every frame.
    if (m_gameServicesButton) m_gameServicesButton->setVisible(ZQServices::getInstance()->isGameServicesSignedIn());
    if (m_loadingMode) zqRunLoadingPoll();
}

// A screen without a model reports an empty name, both here and in onExit.
void ZQPScreenUi::onEnter() {
    ZQPScreen::onEnter();
    ZQServices::getInstance()->onScreenEnter(screenModel() ? screenModel()->name() : std::string());
}

void ZQPScreenUi::onExit() {
    ZQPScreen::onExit();
    ZQServices::getInstance()->onScreenExit(screenModel() ? screenModel()->name() : std::string());
}

// Tries the targets in a fixed order: game field, world, then model. canFollowButtonLink must
// accept the same cases, since pausing relies on it before the screen closes.
void ZQPScreenUi::followButtonLink(const std::shared_ptr<ZQModelObjectButton>& model) {
    if (!model) return;
    // Inside a world, navigation is the game field's own.
    if (ZQPScreenScene* field = getGameField()) {
        field->followOverlayButton(model);
        return;
    }
    if (enterWorldOf(model)) return;
    if (auto target = zqPortTarget(model->port(), true)) ZQPScreenRunner::getInstance()->openModel(target);
}

// Answers without side effects whether followButtonLink would have somewhere to go.
bool ZQPScreenUi::canFollowButtonLink(const std::shared_ptr<ZQModelObjectButton>& model) const {
    if (!model) return false;
    if (ZQPScreenScene* field = getGameField()) return field->canFollowOverlayButton(model);
    return ZQPScreenNavigator::getInstance().canEnterWorld(zqPortTarget(model->port(), true)) ||
           worldPortOf(model) != nullptr || ZQPScreenRunner::canOpen(zqPortTarget(model->port(), true));
}

ZQBaseAttribute* ZQPScreenUi::worldPortOf(const std::shared_ptr<ZQModelObjectButton>& model) const {
    // The UI node of this screen may lead on to a world through a port of the button's name.
    if (!screenModel() || model->name().empty()) return nullptr;
    for (const auto& node : ZQModelController::getInstance()->modelsOfType<ZQNodeUI>()) {
        // Several nodes may show the same screen. The search goes on past those whose port leads
        // to no enterable world, and the first that does wins.
        if (node->childScreen() != screenModel()) continue;
        ZQBaseAttribute* port = node->attribute(model->name());
        if (ZQPScreenNavigator::getInstance().canEnterWorld(zqPortTarget(port))) return port;
    }
    return nullptr;
}

// The button's own link comes first, and the node's port is looked up only when that link leads to
// no world. False changes no scene, which lets followButtonLink go on to the screen runner.
bool ZQPScreenUi::enterWorldOf(const std::shared_ptr<ZQModelObjectButton>& model) {
    ZQPScreenNavigator& navigator = ZQPScreenNavigator::getInstance();
    std::shared_ptr<ZQModel> target = zqPortTarget(model->port(), true);
    if (!navigator.canEnterWorld(target)) target = zqPortTarget(worldPortOf(model));
    if (!navigator.enterWorldOf(target)) return false;
    // The navigator has to enter the world first; its scene is fetched only after that succeeded.
    replaceScene(navigator.getScene());
    return true;
}

// The condition runs at the press and the effect after the animation, when a scene may already be
// gone, so effects look their targets up again. Both functions are captured by value because they
// outlive this call.
void ZQPScreenUi::bindDeferred(const std::string& action, const std::function<bool(ZQPObjectButton*)>& possible,
                               const std::function<void(ZQPObjectButton*)>& effect) {
    bindButtonAction(action, [this, possible, effect](ZQPObjectButton* button) {
        if (phase() == kPhaseClosing || !possible(button)) return;
        runExitAnimation([effect, button] { effect(button); });
    });
}

void ZQPScreenUi::bindActions() {
    const auto with3DScene = [](ZQPObjectButton*) { return running3DScene() != nullptr; };
    // A pause with nowhere to go would leave the scene paused under a closed screen.
    const auto canPause = [this](ZQPObjectButton* button) {
        return running3DScene() && canFollowButtonLink(button->buttonModel());
    };
    // Over a 2D game field, pausing is the field's: at once, through the button's port.
    bindButtonAction("kPauseButton", [this, canPause](ZQPObjectButton* button) {
        if (ZQPScreenScene* field = getGameField()) {
            field->pause(button);
            return;
        }
        if (phase() == kPhaseClosing || !canPause(button)) return;
        runExitAnimation([this, button] {
            // Looked up again, as the scene may have ended during the animation. It is paused
            // before the link is followed, so the next screen opens over a still scene.
            if (ZQScreenScene3D* scene = running3DScene()) scene->setPaused(true);
            followButtonLink(button->buttonModel());
        });
    });
    // Asks the navigator for the field directly, as the restart effect does, so condition and
    // effect agree on what counts as running.
    const auto withScene = [with3DScene](ZQPObjectButton* button) {
        return with3DScene(button) || ZQPScreenNavigator::getInstance().getGameField() != nullptr;
    };
    bindDeferred("kRestartButton", withScene, [this](ZQPObjectButton*) {
        // The two checks are independent: whichever of the 3D scene and the 2D field is running
        // gets restarted.
        if (ZQScreenScene3D* scene = running3DScene()) scene->restart();
        if (ZQPScreenScene* field = ZQPScreenNavigator::getInstance().getGameField()) {
            if (!field->shouldShowBanner()) hideBannerWithLog();
            // Scores go before the restart is requested, and the request carries both flags,
            // rewind and rebuild, in one call.
            field->clearPlayScores();
            field->handleRestartRequest(ZQPScreenScene::kRewindRequest | ZQPScreenScene::kRebuildRequest);
        }
    });
    // Continuing from the checkpoint leaves game over and goes back to the screen before.
    bindDeferred(
        "kRestartCheckpointButton", [](ZQPObjectButton*) { return ZQPScreenNavigator::getInstance().getGameField() != nullptr; },
        [this](ZQPObjectButton*) {
            // The switch states are cleared even if the field has gone by now.
            ZQSwitchStates::clear();
            ZQPScreenScene* field = ZQPScreenNavigator::getInstance().getGameField();
            if (!field) return;
            if (!field->shouldShowBanner()) hideBannerWithLog();
            field->restartObjectAnimations();
            // Game over is lifted before going back, so the field is no longer in that state when
            // the earlier screen returns.
            field->setGameOver(false);
            field->navigateBack(nullptr);
        });
    bindDeferred("kBackButton",
                 [this](ZQPObjectButton*) { return getGameField() || ZQPScreenRunner::getInstance()->canGoBack(); },
                 [this](ZQPObjectButton*) {
                     if (ZQPScreenScene* field = getGameField()) field->navigateBack(nullptr);
                     else ZQPScreenRunner::getInstance()->back();
                 });
    // Empty on purpose: binding the key claims it, so the press does not fall back to following
    // the button's link.
    bindButtonAction("kBackToButton", [](ZQPObjectButton*) {});
    bindButtonAction("kResetButton", [this](ZQPObjectButton*) {
        // Nothing is reset here and the screen stays open; the answer arrives in onResetConfirmed.
        ZQServices::getInstance()->showConfirmation(ZQModelGeneralSettings::getInstance()->resetText(), this,
                                                    static_cast<ZQServices::ConfirmHandler>(&ZQPScreenUi::onResetConfirmed));
    });
    bindButtonAction("kReviewButton", [](ZQPObjectButton*) { ZQServices::getInstance()->requestReview(); });
    bindButtonAction("kShareButton", [](ZQPObjectButton*) { zqLog("Share Button Action"); });
    bindButtonAction("kExitButton", [](ZQPObjectButton*) { ZQServices::getInstance()->exitGame(); });
    if (ZQPObjectButton* custom = findButtonByAction("kCustom")) {
        // The name is copied into the callback, so the action does not depend on the model later.
        // A button whose action the services do not offer is hidden.
        const std::string name = custom->buttonModel()->name();
        if (ZQServices::getInstance()->isCustomActionAvailable(name)) {
            custom->setCallback([name](cocos2d::Ref*) { ZQServices::getInstance()->customAction(name); });
        } else {
            custom->setVisible(false);
        }
    }
    // Each press and release reaches the input controller once.
    bindInputControllerAction(
        "kInputControllerActionButton",
        [](ZQPObjectButton* source) {
            ZQPInputController::getInstance()->actionPressed(ZQPInputController::kActionButtonPressed, source);
        },
        [](ZQPObjectButton* source) {
            ZQPInputController::getInstance()->actionReleased(ZQPInputController::kActionButtonReleased, source);
        });
}

// The two buttons are opposites, so only the one that leads to the other mode shows. Either may be
// missing from the screen, which leaves its member null.
void ZQPScreenUi::bindWindowModeButtons() {
    const bool fullscreen = ZQPSettingsController::getInstance()->isFullscreen();
    if ((m_fullscreenButton = findButtonByAction("kFullscreen"))) {
        m_fullscreenButton->setCallback([this](cocos2d::Ref*) { setWindowMode(true); });
        m_fullscreenButton->setVisible(!fullscreen);
    }
    if ((m_windowedButton = findButtonByAction("kWindowed"))) {
        m_windowedButton->setCallback([this](cocos2d::Ref*) { setWindowMode(false); });
        m_windowedButton->setVisible(fullscreen);
    }
}

// The buttons swap at once, without waiting for the window to change. The choice goes to the
// settings first, then to the services as 1 for fullscreen or 0 for windowed.
void ZQPScreenUi::setWindowMode(bool fullscreen) {
    if (m_fullscreenButton) m_fullscreenButton->setVisible(!fullscreen);
    if (m_windowedButton) m_windowedButton->setVisible(fullscreen);
    ZQPSettingsController::getInstance()->setFullscreen(fullscreen);
    ZQServices::getInstance()->requestWindowMode(fullscreen ? 1 : 0);
}

void ZQPScreenUi::onResetConfirmed(int answer) {
    if (answer) zqResetProgress();
}

void ZQPScreenUi::setInputEnabled(bool enabled) {
    m_inputEnabled = enabled;
    // The input controller is shared, so switching it off outlasts this screen until something
    // switches it on again, as init does.
    ZQPInputController::getInstance()->setEnabled(enabled);
    for (ZQPObjectButton* button : buttons()) button->setEnabled(enabled);
}

// The model is checked before the animation starts, so one that cannot be opened does not close
// the screen.
void ZQPScreenUi::runAfterExitAnimation(const std::shared_ptr<ZQModel>& model, int pauseMode) {
    if (phase() == kPhaseClosing || !ZQPScreenRunner::canOpen(model)) return;
    runExitAnimation([model, pauseMode] {
        auto opened = ZQPScreenRunner::getInstance()->openModel(model);
        ZQScreenScene3D* scene = running3DScene();
        // Only a screen model that really opened touches the pause. Mode 0 differs from resume and
        // gives setPaused(true), mode 1 gives setPaused(false), and mode 2 never gets here.
        if (opened && opened->classId() == ZQModelScreen::staticClassId() && scene && pauseMode != kPauseModeKeep)
            scene->setPaused(pauseMode != kPauseModeResume);
    });
}

void ZQPScreenUi::keyBackClicked() {
    zqLog("[ZQPScreenUi] keyBackClicked");
    if (phase() == kPhaseClosing) return;
    if (ZQPScreenScene* field = getGameField()) {
        runExitAnimation([field] { field->navigateBack(nullptr); });
        return;
    }
    // Tested before the animation, so a back key with no earlier screen leaves this one open.
    if (!ZQPScreenRunner::getInstance()->canGoBack()) return;
    runExitAnimation([] { ZQPScreenRunner::getInstance()->back(); });
}

// Brings back a screen that already exists, without a second init: bindings and objects are kept,
// the animations start over, and music is requested without init's exception for the start screen.
void ZQPScreenUi::reshow() {
    setUiVisible(true);
    restartObjectAnimations();
    playBackgroundMusic();
}
