// The script class "Ads": the ad controller. On the desktop no ad network exists, so a
// rewarded video's completion is told at once that nothing was shown.
#include "script/ZQJsCallback.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"
#include "services/ZQAdController.h"
#include "services/ZQPSettingsController.h"

namespace {

// Shared by the natives that take no arguments. showRewardedVideo has a text of its own because
// its handler is optional.
constexpr const char* kNoArguments = "expecting zero argumens";

ZQAdController* ads() { return ZQAdController::getInstance(); }

bool showRewardedVideo(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Only the count fails the call; an argument of the wrong kind further down ends it without an
    // error and without a video.
    if (args.length() > 1) return zqJsFail(cx, "expecting zero or one argumens (completion handler is optional)");
    if (args.length() == 0) {
        ads()->showRewardedVideo(nullptr);
        return zqJsNoResult(args);
    }
    // Anything but a function shows nothing.
    if (!args[0].isObject() || !JS::IsCallable(&args[0].toObject())) return zqJsNoResult(args);
    JS::RootedObject function(cx, &args[0].toObject());
    // The video can end after this native has returned, when the RootedObject above is gone. The
    // shared ZQJsCallback keeps the function reachable until then, and the lambda holds it through
    // a copyable pointer, as std::function needs.
    std::shared_ptr<ZQJsCallback> callback = ZQJsCallback::create(cx, function);
    // Without a holder there is nobody to answer, so the video is not asked for, yet the script
    // call still succeeds.
    if (!callback) return zqJsNoResult(args);
    ads()->showRewardedVideo([callback](bool granted, bool completed) {
        // The script host is looked up again when the answer comes, since the one that made the
        // call may have gone by then. This has to precede the rooting below, which needs a live
        // context.
        ZQScriptController* host = ZQScriptController::current();
        if (!host || !host->isAvailable()) return;
        JS::RootedValueArray<2> answer(host->getContext());
        // The order is what the script handler sees: granted is its first parameter, completed its
        // second.
        answer[0].setBoolean(granted);
        answer[1].setBoolean(completed);
        callback->call(answer);
    });
    return zqJsNoResult(args);
}

bool isRewardedVideoAvailable(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, kNoArguments);
    args.rval().setBoolean(ads()->isRewardedVideoAvailable());
    return true;
}

bool showInterstitial(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, kNoArguments);
    // No completion handler is passed, so the script is not told when the interstitial closes.
    ads()->showInterstitial(nullptr);
    return zqJsNoResult(args);
}

bool showBanner(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, kNoArguments);
    ads()->showBanner();
    return zqJsNoResult(args);
}

bool hideBanner(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, kNoArguments);
    ads()->hideBanner();
    return zqJsNoResult(args);
}

bool isRemoveAdsPurchased(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, kNoArguments);
    // The purchase is read from the settings, not from the ad controller. The show natives above
    // do not consult it, so a script that wants to respect it has to ask first.
    args.rval().setBoolean(ZQPSettingsController::getInstance()->isAdsRemoved());
    return true;
}

}  // namespace

// The 0 is only the function's length property as scripts see it. It does not limit the call:
// showRewardedVideo still gets its optional handler, and the natives check args.length()
// themselves.
const JSFunctionSpec kZQJsAdsStaticMethods[] = {
    JS_FN("showRewardedVideo", showRewardedVideo, 0, kZQJsMemberFlags),
    JS_FN("isRewardedVideoAvailable", isRewardedVideoAvailable, 0, kZQJsMemberFlags),
    JS_FN("showInterstitial", showInterstitial, 0, kZQJsMemberFlags),
    JS_FN("showBanner", showBanner, 0, kZQJsMemberFlags),
    JS_FN("hideBanner", hideBanner, 0, kZQJsMemberFlags),
    JS_FN("isRemoveAdsPurchased", isRemoveAdsPurchased, 0, kZQJsMemberFlags),
    JS_FS_END,
};
