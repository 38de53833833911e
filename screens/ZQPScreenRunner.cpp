/*
 * Switches the window between UI screens and 3D scenes while holding one reference of its own to
 * whatever is current. Opening a model dispatches on its class id, retires what it replaces, then
 * either hands the new screen to the running 3D scene or presents it in a fresh host scene.
 * Retiring passes the runner's reference to a release list that a per-frame callback empties.
 * Leaving for a world moves the same references into a set-aside record, which is later either
 * retired or moved back.
 */
#include "screens/ZQPScreenRunner.h"

#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQScene.h"
#include "schema/ZQModelNode.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelScreenStart.h"
#include "screens/ZQPScreenUi.h"
#include "scene3d/ZQScreenScene3D.h"

namespace {

// A scene that hosts one screen (tag 0) and runs its update every frame.
cocos2d::Scene* createHostScene() {
    cocos2d::Scene* host = ZQScene::create();
    if (host) host->scheduleUpdate();
    return host;
}

void presentHost(cocos2d::Scene* host) {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    // The director takes its first scene through runWithScene; replaceScene needs one already
    // running.
    if (director->getRunningScene()) {
        director->replaceScene(host);
    } else {
        director->runWithScene(host);
    }
}

}  // namespace

ZQPScreenRunner* ZQPScreenRunner::getInstance() {
    static ZQPScreenRunner* instance = [] {
        auto* runner = new ZQPScreenRunner();
        cocos2d::Director::getInstance()->getScheduler()->schedulePerFrame(
            [runner](float dt) { runner->releaseRetired(dt); }, runner, 0, false);
        return runner;
    }();
    return instance;
}

void ZQPScreenRunner::releaseRetired(float) {
    std::vector<cocos2d::Ref*> retired;
    // Swapped out first, so that if a destructor retires something more, it lands in the emptied
    // member list and waits for the next call instead of changing the vector being walked.
    retired.swap(m_releaseList);
    for (cocos2d::Ref* object : retired) object->release();
}

void ZQPScreenRunner::retire(cocos2d::Node* screen) {
    if (!screen) return;
    if (auto* leaving = dynamic_cast<ZQPScreen*>(screen)) leaving->startLeaving();
    // No retain here: the reference the runner took when showing the screen moves to the list, so
    // the caller must overwrite or clear its pointer.
    m_releaseList.push_back(screen);
    screen->unscheduleUpdate();
}

bool ZQPScreenRunner::canOpen(const std::shared_ptr<ZQModel>& model) {
    // Mirrors the branches of openModel; a kind added to one has to be added to the other.
    return model && (model->classId() == ZQModelScene::staticClassId() ||
                     model->classId() == ZQModelScreen::staticClassId() || ZQModelNode::castFrom(model));
}

std::shared_ptr<ZQModel> ZQPScreenRunner::openModel(const std::shared_ptr<ZQModel>& model) {
    if (!model) return nullptr;
    if (model->classId() == ZQModelScene::staticClassId()) {
        showScene3D(model);
        return model;
    }
    if (model->classId() == ZQModelScreen::staticClassId()) {
        m_modelStack.push_back(model);
        showScreen(std::static_pointer_cast<ZQModelScreen>(model));
        return model;
    }
    if (auto node = ZQModelNode::castFrom(model)) return node->run();
    return nullptr;
}

void ZQPScreenRunner::showScreen(const std::shared_ptr<ZQModelScreen>& model) {
    retire(m_uiScreen);
    m_uiScreen = ZQPScreenUi::create(model);
    m_uiScreen->retain();
    m_uiScreen->init();
    // Over a 3D scene the director's scene stays as it is; otherwise the screen and its camera get
    // a host of their own.
    if (m_scene3D) {
        m_scene3D->showUiScreen(m_uiScreen, m_uiScreen->camera(), m_uiScreen->screenModel());
    } else {
        cocos2d::Scene* host = createHostScene();
        host->addChild(m_uiScreen->camera());
        host->addChild(m_uiScreen, 0, ZQPScreen::kScreenTag);
        m_uiScreen->setGlobalZOrder(1.0f);
        presentHost(host);
    }
    m_uiScreen->update(0.0f);
}

void ZQPScreenRunner::back() {
    if (m_modelStack.size() < 2) return;
    m_modelStack.pop_back();
    // Calls showScreen and not openModel, which would push the model again: from A, B the pop
    // leaves A, and A is shown with the stack still holding it once. The cast holds because
    // openModel pushes only exact screen models.
    showScreen(std::static_pointer_cast<ZQModelScreen>(m_modelStack.back()));
}

void ZQPScreenRunner::showScene3D(const std::shared_ptr<ZQModel>& sceneModel) {
    retire(m_uiScreen);
    // Cleared because its reference now belongs to the release list; a second retire of the same
    // pointer would release it twice.
    m_uiScreen = nullptr;
    m_modelStack.clear();
    retire(m_scene3D);
    m_scene3D = new ZQScreenScene3D(sceneModel);
    m_scene3D->autorelease();
    m_scene3D->retain();
    cocos2d::Scene* host = createHostScene();
    host->addChild(m_scene3D, 0, ZQPScreen::kScreenTag);
    m_scene3D->init();
    presentHost(host);
}

void ZQPScreenRunner::showLoadingScreen() {
    if (m_uiScreen || m_scene3D) return;
    // Shown without a push, so the stack gets no entry for back() to return to.
    m_uiScreen = ZQPScreenUi::create(ZQModelController::getInstance()->firstModelOfType<ZQModelScreenStart>());
    m_uiScreen->setLoadingMode(true);
    m_uiScreen->retain();
    m_uiScreen->init();
    cocos2d::Scene* host = createHostScene();
    host->addChild(m_uiScreen->camera());
    host->addChild(m_uiScreen, 0, ZQPScreen::kScreenTag);
    presentHost(host);
}

void ZQPScreenRunner::leaveForWorld() {
    // Retires anything still set aside, since overwriting those pointers below would lose the
    // references they hold.
    finishLeavingForWorld();
    m_setAside.uiScreen = m_uiScreen;
    m_setAside.scene3D = m_scene3D;
    m_setAside.modelStack.swap(m_modelStack);
    m_uiScreen = nullptr;
    m_scene3D = nullptr;
    m_modelStack.clear();
}

void ZQPScreenRunner::finishLeavingForWorld() {
    // With nothing set aside both pointers are null and retire skips them, so repeated calls do
    // nothing.
    retire(m_setAside.uiScreen);
    retire(m_setAside.scene3D);
    m_setAside = Shown();
}

void ZQPScreenRunner::returnFromRefusedWorld() {
    // Something opened meanwhile stays; what was set aside then goes as it would have.
    if (m_uiScreen || m_scene3D) {
        finishLeavingForWorld();
        return;
    }
    m_uiScreen = m_setAside.uiScreen;
    m_scene3D = m_setAside.scene3D;
    m_modelStack.swap(m_setAside.modelStack);
    // The references have moved back without a retain or release; emptying the record keeps a
    // later finishLeavingForWorld from retiring the screens now current.
    m_setAside = Shown();
}

void ZQPScreenRunner::reset() {
    finishLeavingForWorld();
    retire(m_uiScreen);
    retire(m_scene3D);
    m_uiScreen = nullptr;
    m_scene3D = nullptr;
    m_modelStack.clear();
    // Comes last, to take in everything retired above, and drops those references within this call
    // instead of at the next frame.
    releaseRetired(0.0f);
}
