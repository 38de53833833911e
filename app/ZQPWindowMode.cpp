/*
 * Turns the game's orientation and screen adjustment into a window frame, a design size and a
 * resolution policy, and applies them to the engine's view. The three calculations depend on their
 * arguments alone; the two apply functions gather the settings, the monitor and the window size
 * and pass them in. Orientation 1 is landscape and 0 is portrait throughout.
 */
#include "app/ZQPWindowMode.h"

#include "common/ZQLog.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "model/ZQModelController.h"
#include "platform/ZQWindow.h"
#include "schema/ZQModelGeneralSettings.h"

namespace {

constexpr int kLandscape = 1;
constexpr int kPortrait = 0;
constexpr double kLongScreenRatio = 1.77;
constexpr float kDesignLong = 1136.0f;
constexpr float kDesignShort = 640.0f;

// Null when there is no view or the view is of another kind, so callers check before touching the
// window.
cocos2d::GLViewImpl* windowView() {
    return dynamic_cast<cocos2d::GLViewImpl*>(cocos2d::Director::getInstance()->getOpenGLView());
}

}  // namespace

// The halves are cut to whole pixels: a 1920 x 1080 monitor gives 960 x 540 in landscape and 540 x
// 960 otherwise.
cocos2d::Size zqWindowedFrameSize(int monitorWidth, int monitorHeight, int orientation) {
    const int halfWidth = static_cast<int>(monitorWidth * 0.5);
    const int halfHeight = static_cast<int>(monitorHeight * 0.5);
    if (orientation == kLandscape) return cocos2d::Size(halfWidth, halfHeight);
    return cocos2d::Size(halfHeight, halfWidth);
}

cocos2d::ResolutionPolicy zqResolutionPolicyFor(int screenAdjustment, int orientation, float windowWidth,
                                                float windowHeight) {
    using cocos2d::ResolutionPolicy;
    switch (screenAdjustment) {
        case 0: return ResolutionPolicy::NO_BORDER;
        case 1: return ResolutionPolicy::FIXED_HEIGHT;
        case 2: return ResolutionPolicy::FIXED_WIDTH;
        default: break;
    }
    // Here an orientation other than 0 counts as landscape, while the two size functions treat one
    // other than 1 as portrait. applyResolutionPolicy lets only 0 and 1 through, where they agree.
    if (orientation != kPortrait) {
        const float ratio = windowWidth / windowHeight;
        // 1920 x 1080 has ratio 1.78 and fixes the height; 1024 x 768 has 1.33 and fixes the
        // width.
        return ratio >= kLongScreenRatio ? ResolutionPolicy::FIXED_HEIGHT : ResolutionPolicy::FIXED_WIDTH;
    }
    const float ratio = windowHeight / windowWidth;
    return ratio >= kLongScreenRatio ? ResolutionPolicy::FIXED_WIDTH : ResolutionPolicy::FIXED_HEIGHT;
}

cocos2d::Size zqDesignSizeFor(int orientation) {
    return orientation == kLandscape ? cocos2d::Size(kDesignLong, kDesignShort) : cocos2d::Size(kDesignShort, kDesignLong);
}

void applyWindowMode(bool fullscreen) {
    cocos2d::GLViewImpl* view = windowView();
    if (!view || !view->getWindow()) return;
    if (fullscreen) {
        view->setFullscreen();
    } else {
        const ZQMonitorRect monitor = zqMonitorRectForWindow(view->getWindow());
        const int orientation = static_cast<int>(ZQModelGeneralSettings::getInstance()->orientation());
        const cocos2d::Size frame = zqWindowedFrameSize(monitor.width(), monitor.height(), orientation);
        view->setWindowed(static_cast<int>(frame.width), static_cast<int>(frame.height));
    }
    // Reset in both modes, so a zoom set earlier does not scale the new frame.
    view->setFrameZoomFactor(1.0f);
}

void applyResolutionPolicy() {
    if (ZQModelController::getInstance()->modelsOfType<ZQModelGeneralSettings>().empty()) return;
    auto settings = ZQModelGeneralSettings::getInstance();
    const int orientation = static_cast<int>(settings->orientation());
    const int adjustment = static_cast<int>(settings->screenAdjustment());
    cocos2d::Director* director = cocos2d::Director::getInstance();
    const cocos2d::Size window = director->getWinSize();
    zqLog("[ZQPAppDelegate] device orientation: %d", orientation);
    zqLog("[ZQPAppDelegate] screen adjustment: %d", adjustment);
    zqLog("[ZQPAppDelegate] screen size: %f %f", window.width, window.height);
    cocos2d::GLView* view = director->getOpenGLView();
    // Checked after the logging, so the values are on record even when nothing is applied.
    if (!view || (orientation != kLandscape && orientation != kPortrait)) return;
    const cocos2d::Size design = zqDesignSizeFor(orientation);
    view->setDesignResolutionSize(design.width, design.height,
                                  zqResolutionPolicyFor(adjustment, orientation, window.width, window.height));
}
