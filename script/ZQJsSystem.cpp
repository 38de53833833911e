// The script class "System": static methods that reach the shell (settings store and its
// mute flags, window and screen geometry, platform services, purchases).
#include <string>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "scene3d/ZQScene.h"
#include "schema/ZQModelGeneralSettings.h"
#include "script/ZQJsCallback.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsConversions.h"
#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQPurchaseController.h"
#include "services/ZQServices.h"

namespace {

// The geometry getters end here. The result passes through zqJsObjectOrNull and the native answers
// true either way, so that conversion alone decides what the script receives.
bool returnVec2(JSContext* cx, const JS::CallArgs& args, const cocos2d::Vec2& vector) {
    args.rval().set(zqJsObjectOrNull(jsNewVec2(cx, vector)));
    return true;
}

// Text can fail to be created, so the null check comes before setString, which needs a real
// string. Answering false is how a native tells the engine that the call failed.
bool returnString(JSContext* cx, const JS::CallArgs& args, const std::string& bytes) {
    JSString* text = zqJsNewString(cx, bytes);
    if (!text) return false;
    args.rval().setString(text);
    return true;
}

// Looked up afresh on each use and null while the director has no view, so callers test it before
// they read from it.
cocos2d::GLView* glView() { return cocos2d::Director::getInstance()->getOpenGLView(); }

// Arguments are neither counted nor read, so a script may call this with anything and gets no
// result.
bool os(JSContext*, unsigned argc, JS::Value* vp) { return zqJsNoResult(JS::CallArgsFromVp(argc, vp)); }

bool save(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting zero");
    ZQPSettingsController::getInstance()->save();
    // A save is part of the script's call: when the call was stopped during it (its time is
    // up, the player is closing), nothing after the save runs.
    const ZQScriptController* host = ZQScriptController::current();
    // False with no error reported ends the script in a way its own try/catch cannot intercept,
    // which is what a stopped call needs. With no current controller there is nothing to stop, and
    // the save ends normally.
    if (host && host->runningCallStopped()) return false;
    return zqJsNoResult(args);
}

bool device(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting zero arguments");
    return returnString(cx, args, ZQServices::getInstance()->getPlatformName());
}

bool requestReview(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting zero");
    ZQServices::getInstance()->requestReview();
    return zqJsNoResult(args);
}

bool screenSize(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting zero arguments");
    // This is the size in the engine's design units, the ones nodes are placed in; frameSize
    // answers in the window's own units, so the two differ whenever the view is scaled.
    const cocos2d::Size size = cocos2d::Director::getInstance()->getWinSize();
    return returnVec2(cx, args, cocos2d::Vec2(size.width, size.height));
}

bool frameSize(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting zero arguments");
    // Without a view the script gets (0, 0) and no error, so a script that divides by this size
    // has to check it first.
    const cocos2d::Size size = glView() ? glView()->getFrameSize() : cocos2d::Size();
    return returnVec2(cx, args, cocos2d::Vec2(size.width, size.height));
}

bool screenOrigin(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting zero arguments");
    const cocos2d::Size design = ZQModelGeneralSettings::getInstance()->designSize();
    const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    // Half the difference on each axis is the lower left corner of a visible area centred in the
    // design area. A design of 1024 x 768 with 1024 x 576 visible gives (0, 96). Where the visible
    // area is the larger one, the coordinate is negative.
    return returnVec2(cx, args,
                      cocos2d::Vec2((design.width - visible.width) * 0.5f, (design.height - visible.height) * 0.5f));
}

bool sendHapticFeedback(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting one arguments- level of haptic feedback");
    if (!args[0].isNumber()) return zqJsFail(cx, "expecting number argument");
    // Script numbers are doubles, and a plain cast of one outside the range of int, such as 1e10,
    // is undefined in C++; hence the saturating conversion.
    ZQServices::getInstance()->performHapticFeedback(zqJsSaturatingInt(args[0].toNumber()));
    return zqJsNoResult(args);
}

// Name and value go as strings, whatever they are (the engine's string conversion).
bool sendGlobalEvent(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2) return zqJsFail(cx, "expecting 2 arguments. name and value of event");
    std::string name, value;
    // Converting an object can run the script's own toString, which may throw. False then passes
    // that failure on and no event is sent; if the name fails, the value is not converted at all.
    if (!zqJsToBytes(cx, args[0], &name) || !zqJsToBytes(cx, args[1], &value)) return false;
    ZQServices::getInstance()->sendGlobalEvent(name, value);
    return zqJsNoResult(args);
}

// The order of the tests matters: toObject may be used only on a value that holds an object.
bool isFunction(const JS::Value& value) { return value.isObject() && JS::IsCallable(&value.toObject()); }

// On the desktop every purchase completes at once; the completion runs once and then
// lets its function go.
bool purchase(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1 && args.length() != 2)
        return zqJsFail(cx, "expecting one or two argumens. purchase ID [and completion handler that is optional]");
    std::string productId;
    // The ID is converted before the completion is looked at, so an object's toString runs even
    // when the purchase is then dropped.
    if (!zqJsToBytes(cx, args[0], &productId)) return false;
    // Stays empty when no handler was passed and also when no callback could be created; the
    // purchase is made in both cases.
    std::function<void()> completion;
    if (args.length() == 2) {
        // A completion that is no function buys nothing.
        if (!isFunction(args[1])) return zqJsNoResult(args);
        // Rooted because creating the callback may trigger a garbage collection, which could
        // otherwise free or move the function while a bare pointer to it is in use.
        JS::RootedObject function(cx, &args[1].toObject());
        std::shared_ptr<ZQJsCallback> callback = ZQJsCallback::create(cx, function);
        if (callback) {
            completion = [callback] {
                // Call has to come before release, which gives up the function that call needs.
                // The captured shared_ptr keeps the callback object itself alive for as long as
                // any copy of the completion exists.
                callback->call(JS::HandleValueArray::empty());
                callback->release();
            };
        }
    }
    ZQPurchaseController::getInstance()->purchase(productId, completion);
    return zqJsNoResult(args);
}

bool restorePurchases(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting zero arguments");
    ZQPurchaseController::getInstance()->restorePurchases();
    return zqJsNoResult(args);
}

bool setMuteEffectsSound(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument");
    if (!args[0].isBoolean()) return zqJsFail(cx, "expecting boolean arguments");
    // Only a real boolean gets this far: 0 or "false" is refused above, not converted. This method
    // does not save, so a script that wants the choice written out calls save afterwards.
    ZQPSettingsController::getInstance()->muteEffects = args[0].toBoolean();
    return zqJsNoResult(args);
}

bool isMuteEffectsSound(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    args.rval().setBoolean(ZQPSettingsController::getInstance()->muteEffects);
    return true;
}

bool setMuteBackgroundSound(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument");
    if (!args[0].isBoolean()) return zqJsFail(cx, "expecting boolean argument");
    const bool muted = args[0].toBoolean();
    // The flag is set for both values, while the audio engine is touched only when muting. Music
    // wanted after unmuting has to be started by someone else.
    ZQPSettingsController::getInstance()->muteMusic = muted;
    // Muting stops the music (keeping its data); unmuting starts nothing.
    if (muted) CocosDenshion::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false);
    return zqJsNoResult(args);
}

bool isMuteBackgroundSound(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    // This is the stored flag, not whether music is playing: after unmuting it is false even
    // though the music is still stopped.
    args.rval().setBoolean(ZQPSettingsController::getInstance()->muteMusic);
    return true;
}

bool fps(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    args.rval().set(zqJsNumberValue(ZQScene::runningFrameRate()));
    return true;
}

bool screenAdjustment(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    // UNKNOWN stands in for a missing view, so that case falls through to the last name below.
    const cocos2d::ResolutionPolicy policy =
        glView() ? glView()->getResolutionPolicy() : cocos2d::ResolutionPolicy::UNKNOWN;
    // Only the two fixed policies have names of their own. Every other one, EXACT_FIT and SHOW_ALL
    // included, is reported as "kNoBorder", so a script cannot tell those apart.
    const char* name = policy == cocos2d::ResolutionPolicy::FIXED_HEIGHT  ? "kVertical"
                       : policy == cocos2d::ResolutionPolicy::FIXED_WIDTH ? "kHorizontal"
                                                                           : "kNoBorder";
    return returnString(cx, args, name);
}

}  // namespace

// The quoted names are what scripts call. The number is just the function's visible length
// property; the engine does not enforce it, which is why the natives count their arguments
// themselves and purchase can take a second one while listed with 1. JS_FS_END has to stay last,
// because the engine reads entries until it meets it.
const JSFunctionSpec kZQJsSystemStaticMethods[] = {
    JS_FN("os", os, 0, kZQJsMemberFlags),
    JS_FN("save", save, 0, kZQJsMemberFlags),
    JS_FN("device", device, 0, kZQJsMemberFlags),
    JS_FN("requestReview", requestReview, 0, kZQJsMemberFlags),
    JS_FN("screenSize", screenSize, 0, kZQJsMemberFlags),
    JS_FN("frameSize", frameSize, 0, kZQJsMemberFlags),
    JS_FN("screenOrigin", screenOrigin, 0, kZQJsMemberFlags),
    JS_FN("sendHapticFeedback", sendHapticFeedback, 1, kZQJsMemberFlags),
    JS_FN("sendGlobalEvent", sendGlobalEvent, 2, kZQJsMemberFlags),
    JS_FN("purchase", purchase, 1, kZQJsMemberFlags),
    JS_FN("restorePurchases", restorePurchases, 1, kZQJsMemberFlags),
    JS_FN("setMuteEffectsSound", setMuteEffectsSound, 1, kZQJsMemberFlags),
    JS_FN("isMuteEffectsSound", isMuteEffectsSound, 0, kZQJsMemberFlags),
    JS_FN("setMuteBackgroundSound", setMuteBackgroundSound, 1, kZQJsMemberFlags),
    JS_FN("isMuteBackgroundSound", isMuteBackgroundSound, 0, kZQJsMemberFlags),
    JS_FN("fps", fps, 0, kZQJsMemberFlags),
    JS_FN("screenAdjustment", screenAdjustment, 0, kZQJsMemberFlags),
    JS_FS_END,
};
