#include "app/ZQPAppDelegate.h"

#include <chrono>

#include "app/ZQLoadingError.h"
#include "app/ZQProcessEnd.h"
#include "common/ZQLog.h"
#include "app/ZQPWindowMode.h"
#include "app/ZQShellHooks.h"
#include "common/ZQLog.h"
#include "engine/2d/LabelBMFont.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SharedAudioBackend.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "game2d/ZQPInputController.h"
#include "model/ZQModelController.h"
#include "platform/ZQRandom.h"
#include "platform/ZQTermination.h"
#include "schema/ZQModelAtlas.h"
#include "schema/ZQModelComponentHealth.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreenStart.h"
#include "screens/ZQLoadingPoll.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenScene.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenUi.h"
#include "screens/ZQPortTarget.h"
#include "script/ZQScriptController.h"
#include "services/ZQAdController.h"
#include "services/ZQAnalyticsController.h"
#include "services/ZQInputHandler.h"
#include "services/ZQPObjectAccelerometer.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQServices.h"

namespace {

std::atomic<bool> dataLoaded{false};

// Every registered button model, whatever its button class.
void forEachButtonModel(const std::function<void(ZQBaseModelObjectButton&)>& visit) {
    ZQModelController* controller = ZQModelController::getInstance();
    for (int id = 1; id <= controller->idCounter(); ++id) {
        auto model = controller->getModel(id);
        if (model && model->isKindOf(ZQModelObjectButton::staticClassId()))
            visit(static_cast<ZQBaseModelObjectButton&>(*model));
    }
}

// Whether the player has been asked to end: a termination signal, or the window's close (on the
// main thread, which this look pumps the window's events for).
bool endAskedFor() {
    if (zqTerminationRequested()) return true;
    cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    return view && view->isCloseRequested();
}

}  // namespace

bool zqIsDataLoaded() { return dataLoaded.load(); }

ZQPAppDelegate::ZQPAppDelegate() {
    m_loadingDone.exchange(false);
    zqSetLoadingPoll([this] { finishLoading(); });
}

ZQPAppDelegate::~ZQPAppDelegate() {
    zqSetLoadingPoll(nullptr);
    takeOverTheEnd();
    m_loader.stop();
}

bool ZQPAppDelegate::applicationDidFinishLaunching() {
    zqLog("[ZQPAppDelegate] game loading: start");
    // A new launch loads afresh: until its hand-over the loader owns the models.
    dataLoaded = false;
    if (m_endProcessAfterSave) watchForTheEndWhileLoading();
    cocos2d::Image::setGiveUpWhen(endAskedFor);
    zqSrand(static_cast<unsigned>(std::time(nullptr)));
    ZQInputHandler::destroyInstance();
    ZQInputHandler::getInstance();
    ZQPSettingsController::destroyInstance();
    zqInstallShellHooks();
    ZQPSettingsController::getInstance()->setLanguage(ZQServices::getInstance()->getLanguage());
    applyResolutionPolicy();
    const auto start = std::chrono::steady_clock::now();
    ZQPScreenRunner::getInstance()->showLoadingScreen();
    // The game's keys read its settings, which the loader thread is about to rebuild: they
    // wait for the hand-over, as the rest of the game does.
    ZQPInputController::getInstance()->setEnabled(false);
    // The loading screen keeps its own references to the preloaded models it shows.
    ZQModelController::getInstance()->clear();
    // The hand-over waits for no frame time: the first screen shows as soon as it can.
    m_loader.start([this] { return loadStep(); },
                   [this] {
                       m_loadingDone.exchange(true);
                       requestFrame();
                   });
    const float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    zqLog("[ZQPAppDelegate] loading time: %f", seconds);
    ZQPSettingsController::getInstance()->setLoadingWasSlow(seconds > kSlowLaunchSeconds);
    return true;
}

ZQLoadStepResult ZQPAppDelegate::loadStep() {
    ZQModelController* controller = ZQModelController::getInstance();
    return controller->archiveMode() ? controller->loadArchiveStep(m_archiveKey) : controller->loadFilesStep();
}

void ZQPAppDelegate::finishLoading() {
    if (!m_loadingDone.exchange(false)) return;
    m_loader.join();
    m_archiveKey.clear();
    ZQPInputController::getInstance()->setEnabled(true);
    ZQModelController* controller = ZQModelController::getInstance();
    controller->closeArchive();
    if (m_loader.outcome() != ZQLoaderThread::Outcome::kFinished) {
        takeOverTheEnd();
        failLoading(loadingFailure());
        return;
    }
    // An end asked for before the hand-over leaves the game as it was: the loop ends at the
    // next frame, and nothing of the player's progress is taken over, changed or saved.
    if (endAskedFor()) return;
    zqLog("End loading data");
    ZQServices::getInstance()->onLoadingFinished();
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    settings->loadInventoryMap();
    settings->load();
    ZQAdController::getInstance()->initialize();
    ZQAnalyticsController::getInstance()->initialize();

    if (!loadAtlasesAndFonts()) return;
    forEachButtonModel([](ZQBaseModelObjectButton& button) { button.resetIntervalCountdown(); });
    for (const auto& health : controller->modelsOfType<ZQModelComponentHealth>())
        health->setRemainingLives(health->lives());
    takeOverTheEnd();
    dataLoaded = true;
    zqLog("loading screens");
    if (ZQPScreenUi* loadingScreen = ZQPScreenRunner::getInstance()->uiScreen()) loadingScreen->playBackgroundMusic();
    openFirstScreen();
    // The first screen is drawn in this frame; the sound device is looked for from the next
    // one on (what is scheduled now runs from the next frame), so that nothing on the way to
    // the first screen shares the dynamic loader's lock or the processor with the sound
    // libraries. What is played meanwhile is kept and starts once the device is open.
    cocos2d::Director::getInstance()->getScheduler()->schedule(
        [](float) { cocos2d::audio::startOpeningAudioBackend(); }, this, 0.0f, 0, 0.0f, false, "open the sound device");
}

bool ZQPAppDelegate::loadAtlasesAndFonts() {
    // Once the end is asked for, a picture being decoded is given up and the rest are not
    // tried: each would only add a line saying that it could not be loaded.
    ZQModelController* controller = ZQModelController::getInstance();
    zqLog("Start Atlas loading");
    for (const auto& atlas : controller->modelsOfType<ZQModelAtlas>()) {
        if (endAskedFor()) return false;
        zqLog("loading atlas");
        const std::string path = atlas->plistFilePath();
        zqLog("%s", path.c_str());
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
    }
    for (const auto& font : controller->modelsOfType<ZQModelFont>()) {
        if (endAskedFor()) return false;
        font->createLabel();
    }
    return !endAskedFor();
}

void ZQPAppDelegate::openFirstScreen() {
    ZQModelController* controller = ZQModelController::getInstance();
    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
    const int destination = ZQPScreenNavigator::getInstance().getDestinationId();
    if (destination != 0) {
        auto section = controller->modelById<ZQModelLevelSection>(destination);
        if (!section) {
            zqLog("Error Loading. Could not find the destination scene");
            failLoading("The game's data cannot be loaded: the scene it starts in is missing.");
            return;
        }
        runner->openModel(section->parentScene());
        return;
    }
    auto start = controller->firstModelOfType<ZQModelScreenStart>();
    if (!start) {
        zqLog("Error Loading. No start screen");
        failLoading("The game's data cannot be loaded: it has no start screen.");
        return;
    }
    auto target = zqPortTarget(start->attribute("Load"));
    if (!target || !runner->openModel(target)) {
        zqLog("Error Loading. Start screen is not connected");
        failLoading("The game's data cannot be loaded: its start screen leads to no screen it can open.");
    }
}

std::string ZQPAppDelegate::loadingFailure() const {
    const ZQModelController* controller = ZQModelController::getInstance();
    const std::string errorText = m_loader.errorText().empty() ? controller->errorText() : m_loader.errorText();
    zqLog("[ZQPAppDelegate] loading failed: %s", errorText.c_str());
    return controller->errorReport().empty() ? "The game's data cannot be loaded: " + errorText + "."
                                             : controller->errorReport();
}

bool ZQPAppDelegate::loadHasFailed() const {
    return ZQModelController::getInstance()->loadHasFailed() || m_loader.outcome() == ZQLoaderThread::Outcome::kFailed;
}

void ZQPAppDelegate::watchForTheEndWhileLoading() {
    // The view stays while the watch looks at it: the loop's end takes the end over before
    // the view is released, and so does a failed load before the director lets it go.
    cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    if (view) view->retain();
    m_watchedView = view;
    ZQLoadingEndWatch::Calls calls;
    if (view) calls.closeRequested = [view] { return view->isCloseRequestedFromAnyThread(); };
    calls.graceBegins = [](ZQLoadingEndWatch::Ending ending) {
        const bool close = ending == ZQLoadingEndWatch::Ending::kWindowClose;
        zqLog("[ZQPAppDelegate] %s came while loading", close ? "the window's close" : "a termination signal");
    };
    calls.end = [this] { endFromTheWatch(); };
    m_endWatch.start(zqTerminationFd(), ZQLoadingEndWatch::kGrace, std::move(calls));
}

void ZQPAppDelegate::takeOverTheEnd() {
    m_endWatch.takeOver();
    if (m_watchedView) m_watchedView->release();
    m_watchedView = nullptr;
    cocos2d::Image::setGiveUpWhen(nullptr);
}

void ZQPAppDelegate::endFromTheWatch() {
    zqLog("[ZQPAppDelegate] ended while loading, without waiting for the work under way");
    m_loader.requestStop();
    int status = 0;
    // A load that has failed ends with status 1 and its reason, as at any end: the step that
    // failed, or the one after a damaged file, is the last one.
    if (loadHasFailed()) {
        m_loader.waitUntilEnded();
        loadingFailure();
        status = 1;
    }
    zqEndProcessNow(status);
}

void ZQPAppDelegate::failLoading(const std::string& report) {
    m_exitStatus = 1;
    zqReportLoadingError(report);
    cocos2d::Director::getInstance()->end();
}

void ZQPAppDelegate::applicationDidEnterBackground() {
    if (ZQPScreenScene* field = ZQPScreenNavigator::getInstance().getGameField()) {
        if (!field->isPaused()) field->skipNextInterstitialAd();
        zqLog("[ZQPAppDelegate] send game to pause");
        field->pause(nullptr);
    }
    ZQPSettingsController::getInstance()->save();
    cocos2d::Director::getInstance()->stopAnimation();
    CocosDenshion::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    cocos2d::experimental::AudioEngine::pauseAll();
}

void ZQPAppDelegate::applicationWillEnterForeground() {
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    // While the loader runs it owns the game's models: the store is read back once the
    // data is loaded, not before.
    if (zqIsDataLoaded()) settings->load();
    cocos2d::Director::getInstance()->startAnimation();
    if (!settings->muteEffects) cocos2d::experimental::AudioEngine::resumeAll();
    if (!settings->muteMusic) CocosDenshion::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
}

void ZQPAppDelegate::applicationLoopDidEnd() {
    shutdown();
    if (m_endProcessAfterSave) zqEndProcessNow(m_exitStatus);
}

void ZQPAppDelegate::shutdown() {
    if (m_shutDown) return;
    m_shutDown = true;
    takeOverTheEnd();
    // Before the hand-over a process that ends now leaves the loader in its step (which may be
    // long: a large data file), unless the load has failed: then the step is its last, and
    // the failure decides the status.
    if (m_endProcessAfterSave && !zqIsDataLoaded() && !loadHasFailed())
        m_loader.requestStop();
    else
        m_loader.stop();
    // A load that failed before the loop could hand it over still ends the player with
    // status 1: the loop ends at once at a termination signal or a close, also in the frame
    // the failure comes in (or while the failing step runs, which stop() waited for; a load
    // stopped after a damaged file has failed too). The reason is logged; no box holds up a
    // player that is closing.
    if (m_loadingDone.exchange(false) && loadHasFailed()) {
        loadingFailure();
        m_exitStatus = 1;
    }
    ZQPSettingsController::getInstance()->save();
    // The process ends without ending the script host (at a close, a termination signal or
    // the game's exit alike): the count of its error lines left out in the last second, the
    // save's own among them, is written now.
    ZQScriptController::finishErrorLines();
    ZQPObjectAccelerometer::destroyInstance();
    ZQInputHandler::destroyInstance();
    ZQPInputController::destroyInstance();
}
