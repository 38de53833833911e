#include "app/ZQPlayerMain.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/ZQLoadingError.h"
#include "app/ZQPAppDelegate.h"
#include "app/ZQPWindowMode.h"
#include "app/ZQReadAhead.h"
#include "common/ZQLog.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SharedAudioBackend.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/platform/Image.h"
#include "model/ZQModelController.h"
#include "model/ZQPackagePassword.h"
#include "schema/ZQModelScreenStart.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQSchemaClasses.h"
#include "script/ZQScriptController.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "services/ZQPSettingsController.h"

namespace {

const char* const kViewName = "Quinzelo";
const char* const kPackagePath = "data/data.pkg";
const char* const kIconFile = "icon.ico";
// The loading screen's splash, the first screen's largest picture.
const char* const kSplashFile = "Default.png";
constexpr float kFrameInterval = 0.016666668f;
const cocos2d::Rect kInitialFrame(0.0f, 0.0f, 1136.0f, 640.0f);

// The package counts as present when it is a file of at least one byte, or anything else
// that holds its name (a folder, a pipe, a device, a link loop), which is then refused with
// its cause rather than passed over; only no entry or a dangling link is no package. Its
// contents are not read here.
bool packagePresent() {
    const cocos2d::FileReadStatus status = cocos2d::lookAtFile(kPackagePath);
    if (status == cocos2d::FileReadStatus::kMissing) return false;
    if (status != cocos2d::FileReadStatus::kRead) return true;
    std::error_code error;
    return std::filesystem::file_size(kPackagePath, error) > 0 && !error;
}

cocos2d::GLView* createView(bool headless) {
    if (headless) return cocos2d::GLView::createHeadless(kViewName, kInitialFrame);
    // Hidden until the saved window mode places it, so that it appears once, where it stays.
    return cocos2d::GLViewImpl::createWithRect(kViewName, kInitialFrame, 1.0f, false, true);
}

// Everything the process made that outlives the loop: screens, scenes, stores, sound.
void tearDown() {
    // A sound device still being looked for is waited for before the window goes: SDL does
    // not start and stop subsystems safely from two threads at once.
    cocos2d::audio::finishOpeningAudioBackend();
    ZQPScreenRunner::getInstance()->reset();
    ZQPScreenNavigator::getInstance().reset();
    cocos2d::Director::getInstance()->purgeDirector();
    ZQPSettingsController::destroyInstance();
    cocos2d::UserDefault::destroyInstance();
    cocos2d::experimental::AudioEngine::end();
    CocosDenshion::SimpleAudioEngine::end();
    ZQModelController::getInstance()->clear();
}

// The plain reason the controller gave (already logged), in the desktop's message box.
void zqShowLoadingErrorBox(const ZQModelController* controller) {
    const std::string& report = controller->errorReport();
    zqOpenLoadingErrorBox(report.empty() ? "The game's data cannot be loaded: " + controller->errorText() + "."
                                         : report);
}

}  // namespace

int zqPlayerMain(const ZQPlayerOptions& options) {
    zqInstallSchemaClasses();
    // Decoded on a worker thread while the window opens, which takes a while itself.
    cocos2d::Image::decodeAhead(kSplashFile);
    ZQPAppDelegate delegate;
    ZQModelController* controller = ZQModelController::getInstance();
    controller->clear();
    controller->setArchiveMode(packagePresent());
    const std::string key = packageKey();
    // The key table and the loading screen's data are read on a worker thread meanwhile too;
    // their log lines come after the window's, as if read once it is open.
    ZQReadAhead loadingScreenData([controller, &key] { return controller->readFileArchive(kPackagePath, key); });
    cocos2d::Director* director = cocos2d::Director::getInstance();
    if (!director->getOpenGLView()) {
        cocos2d::GLView* view = createView(options.headless);
        if (!view) {
            zqLog("[ZQPlayer] cannot open the game window");
            return 1;
        }
        director->setOpenGLView(view);
    }
    director->setAnimationInterval(options.headless ? 0.0 : kFrameInterval);
    // Finding a sound device takes a tenth of a second or more: it is looked for on a worker
    // thread once the first screen after loading has been drawn (the delegate starts it), and
    // the sound engines take it from there; what they play before is kept. Held to the end,
    // so that it opens once.
    std::shared_ptr<cocos2d::audio::AudioBackend> soundDevice;
    if (!options.headless)
        soundDevice = cocos2d::audio::acquireAudioBackend(cocos2d::audio::AudioOpening::kWhenAsked);

    // The script engine's process-wide start runs on a worker while the main thread sets
    // up the window and the loading screen; the loading screen's first script host waits
    // for it there if it is not done yet.
    ZQReadAhead scriptEngine([] { return ZQScriptController::startEngine(); });
    if (!loadingScreenData.take()) {
        zqLog("[ZQPlayer] cannot read the game's data: %s", controller->errorText().c_str());
        zqShowLoadingErrorBox(controller);
        tearDown();
        return 1;
    }
    // Without a start screen nothing can be shown, neither the loading screen nor a game.
    if (!controller->firstModelOfType<ZQModelScreenStart>()) {
        zqLog("Error Loading. No start screen");
        zqReportLoadingError("The game's data cannot be loaded: it has no start screen (the data folder's "
                             "ZQModelScreenStart files are missing or hold none).");
        tearDown();
        return 1;
    }

    auto settings = ZQModelGeneralSettings::getInstance();
    cocos2d::UserDefault::setApplicationName(settings->applicationName());
    ZQPSettingsController::getInstance()->load();
    cocos2d::GLView* view = director->getOpenGLView();
    view->setViewName(settings->applicationName());
    auto* window = dynamic_cast<cocos2d::GLViewImpl*>(view);
    if (window) window->setWindowTitle(settings->applicationName());
    applyWindowMode(ZQPSettingsController::getInstance()->isFullscreen());
    if (window) window->setIcon(kIconFile);
    delegate.setArchiveKey(key);
    delegate.setEndProcessAfterSave(options.endProcessAfterSave);
    const cocos2d::Size design = zqDesignSizeFor(static_cast<int>(settings->orientation()));
    view->setDesignResolutionSize(design.width, design.height, view->getResolutionPolicy());

    const int loopResult = delegate.run();
    delegate.shutdown();
    tearDown();
    return loopResult != 0 ? loopResult : delegate.exitStatus();
}
