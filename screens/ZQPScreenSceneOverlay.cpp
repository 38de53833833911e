// The UI screen laid over the game field (HUD, pause, game over), pausing, the back key,
// the field's key entry points, and the jump to another screen.
#include "common/ZQLog.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectButton.h"
#include "schema/ZQModelObjectButton.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "model/ZQAttribute.h"
#include "schema/ZQModelScene.h"
#include "screens/ZQPScreenScene.h"
#include "screens/ZQPScreenUi.h"
#include "screens/ZQPortTarget.h"
#include "schema/ZQNodeScene.h"
#include "schema/ZQNodeUI.h"
#include "services/ZQSound.h"

namespace {

constexpr int kOverlayFieldSounds = 1;
const char* const kPausePort = "Pause";

// Handheld key codes and the input actions they drive on the field.
struct KeyAction {
    int keyCode;
    int action;
};
constexpr KeyAction kKeyActions[] = {{19, ZQPInputController::kActionUp},   {20, ZQPInputController::kActionDown},
                                     {21, ZQPInputController::kActionLeft}, {22, ZQPInputController::kActionRight},
                                     {23, ZQPInputController::kActionJump}, {96, ZQPInputController::kActionJump},
                                     {99, ZQPInputController::kActionJump}, {100, ZQPInputController::kActionJump}};

// Gives 0 for a key that is not in the table, and both key entry points take 0 as "not a field
// key" and drop it. Key 19 gives the up action, while 96, 99 and 100 all give the same jump as 23.
int actionOfKey(int keyCode) {
    for (const KeyAction& row : kKeyActions)
        if (row.keyCode == keyCode) return row.action;
    return 0;
}

}  // namespace

// Does not take down an overlay that is already there, so detachOverlay must run first, as
// rebuildOverlayScreen does.
void ZQPScreenScene::attachOverlay(ZQPScreenUi* overlay) {
    overlay->setLocalZOrder(kOverlayZOrder);
    addUiOverlay(overlay);
    m_overlayScreen = overlay;
    // The overlay draws through its own camera, which must be in the field's scene.
    if (cocos2d::Scene* scene = getScene()) scene->addChild(overlay->camera());
}

void ZQPScreenScene::detachOverlay() {
    if (!m_overlayScreen) return;
    ZQPScreenUi* old = m_overlayScreen;
    // Cleared before the removal below, so code reached while the old overlay is torn down finds
    // no overlay instead of one half removed.
    m_overlayScreen = nullptr;
    // The old overlay may be inside one of its own button presses: it lives to the end of
    // the frame.
    old->retain();
    // The camera was added to the scene and not to the overlay, so removing the overlay would
    // leave it behind. It has no parent if the field was in no scene when the overlay was
    // attached.
    if (old->camera()->getParent()) old->camera()->removeFromParentAndCleanup(true);
    old->removeFromParentAndCleanup(true);
    old->autorelease();
}

void ZQPScreenScene::setOverlayInput(bool enabled) {
    if (m_overlayScreen) m_overlayScreen->setInputEnabled(enabled);
}

// Asking for the state the field is already in does nothing, so animations and sounds are not
// paused or resumed twice.
void ZQPScreenScene::applyPauseChange(bool pause) {
    if (pause == m_paused) return;
    m_paused = pause;
    if (pause) {
        pauseAnimationObjects(m_cameraNode, true);
        ZQSound::pauseAll(kOverlayFieldSounds);
    } else {
        updateAdsVisibility();
        pauseAnimationObjects(m_cameraNode, false);
        ZQSound::resumeAll(kOverlayFieldSounds);
    }
}

void ZQPScreenScene::resumeGame() {
    applyPauseChange(false);
    setUiVisible(true);
    restartObjectAnimations();
    playBackgroundMusic();
}

// Ignored while paused or over. The port is the sending button's name; a null sender, a sender of
// another type or an empty name falls back to "Pause".
void ZQPScreenScene::pause(cocos2d::Ref* sender) {
    if (m_paused || m_gameOver) return;
    std::string port = kPausePort;
    if (auto* button = dynamic_cast<ZQPObjectButton*>(sender); button && button->buttonModel()) {
        port = button->buttonModel()->name();
        if (port.empty()) port = kPausePort;
    }
    // Asked before any state changes: if the port opens no screen, the game simply runs on.
    if (!ZQPScreenNavigator::getInstance().openScreen(port, false)) return;
    // Must be set before the rebuild, which reads it. Otherwise the pause screen's key would be
    // recorded as a play screen, and showing that screen later would end the pause.
    m_paused = true;
    pauseAnimationObjects(m_cameraNode, true);
    ZQSound::pauseAll(kOverlayFieldSounds);
    rebuildOverlayScreen();
}

void ZQPScreenScene::rebuildOverlayScreen() {
    detachOverlay();
    ZQPScreenUi* overlay = ZQPScreenUi::create(nullptr);
    const bool made = overlay->init();
    if (made) attachOverlay(overlay);
    const std::string key = ZQPScreenNavigator::getInstance().currentScreenKey();
    // Screens shown while the game runs are remembered as play screens, and coming back to one of
    // them while paused resumes the game. With a HUD shown in play, then a pause screen opened
    // from it, going back finds the HUD's key in the set and lifts the pause.
    if (!m_paused) {
        m_playScreenNames.insert(key);
    } else if (m_playScreenNames.count(key)) {
        applyPauseChange(false);
    }
    if (made) overlay->update(0.0f);
}

void ZQPScreenScene::navigateBack(cocos2d::Ref*) {
    if (ZQPScreenNavigator::getInstance().back()) rebuildOverlayScreen();
}

bool ZQPScreenScene::canFollowOverlayButton(const std::shared_ptr<ZQModelObjectButton>& model) const {
    if (!model) return false;
    auto target = zqPortTarget(ZQPScreenNavigator::getInstance().uiPort(model->name()));
    if (target && (target->classId() == ZQNodeUI::staticClassId() || target->classId() == ZQNodeScene::staticClassId()))
        return true;
    return sceneOutsideWorld(model) != nullptr;
}

std::shared_ptr<ZQModel> ZQPScreenScene::sceneOutsideWorld(const std::shared_ptr<ZQModelObjectButton>& model) const {
    // A name that leads anywhere in the world wins, even over a working link of the button's own.
    if (!model || zqPortTarget(ZQPScreenNavigator::getInstance().uiPort(model->name()))) return nullptr;
    auto target = zqPortTarget(model->port(), true);
    return target && target->classId() == ZQModelScene::staticClassId() ? target : nullptr;
}

bool ZQPScreenScene::followOverlayButton(const std::shared_ptr<ZQModelObjectButton>& model) {
    if (!model) return false;
    if (followOverlayPort(model->name())) return true;
    std::shared_ptr<ZQModel> scene = sceneOutsideWorld(model);
    if (!scene) return false;
    // The field goes as it does for any other scene: it ignores presses from now on.
    startLeaving();
    unscheduleAllCallbacks();
    hideUiChildren();
    ZQPScreenNavigator::getInstance().leaveWorld();
    ZQPScreenRunner::getInstance()->openModel(scene);
    return true;
}

bool ZQPScreenScene::followOverlayPort(const std::string& portName) {
    ZQPScreenNavigator& navigator = ZQPScreenNavigator::getInstance();
    // A UI screen on the port is tried first and keeps this field running under a new overlay;
    // only when there is none does a connection replace the whole scene.
    if (navigator.openScreen(portName, false)) {
        rebuildOverlayScreen();
        return true;
    }
    if (navigator.followConnection(portName, true, 0)) {
        replaceScene(navigator.getScene());
        return true;
    }
    return false;
}

void ZQPScreenScene::keyPressed(int keyCode) {
    if (const int action = actionOfKey(keyCode)) m_inputController->actionPressed(action, nullptr);
}

void ZQPScreenScene::keyReleased(int keyCode) {
    if (const int action = actionOfKey(keyCode)) m_inputController->actionReleased(action, nullptr);
}

// When the game is over, the overlay handles the key. In play, a pause button on the overlay means
// the key pauses; otherwise, and whenever paused, it goes one screen back.
void ZQPScreenScene::keyBackClicked() {
    zqLog("[ZQPScreenScene] - key back clicked");
    ZQPObjectButton* pauseButton = m_overlayScreen ? m_overlayScreen->findButtonByAction("kPauseButton") : nullptr;
    if (m_gameOver) {
        if (m_overlayScreen) m_overlayScreen->keyBackClicked();
        return;
    }
    if (pauseButton && !m_paused) {
        pause(nullptr);
        return;
    }
    navigateBack(nullptr);
}

// A jump asked for while the overlay is already closing is dropped, so a second request cannot
// follow the first during the exit animation.
void ZQPScreenScene::jumpToScreen(const std::string& portName, bool pause, bool rewind, int keepProgress) {
    if (m_overlayScreen && m_overlayScreen->phase() == kPhaseClosing) return;
    // The jump may run only after the exit animation and holds a bare pointer to this field, so
    // the field is kept alive until the release at the jump's end. The port name is captured by
    // copy for the same reason.
    retain();
    auto jump = [this, portName, pause, rewind, keepProgress] {
        ZQPScreenNavigator& navigator = ZQPScreenNavigator::getInstance();
        if (navigator.openScreen(portName, true)) {
            // Comes before the rebuild, which can override it: a pause asked for on a screen
            // already seen in play is lifted again there.
            applyPauseChange(pause);
            rebuildOverlayScreen();
        } else if (navigator.followConnection(portName, false, keepProgress)) {
            cocos2d::Scene* scene = navigator.getScene();
            if (ZQPScreenScene* next = navigator.getGameField(); scene && next && rewind)
                next->handleRestartRequest(kRewindRequest);
            replaceScene(scene);
        }
        release();
    };
    if (m_overlayScreen) m_overlayScreen->runExitAnimation(jump);
    else jump();
}
