// The script class "BackgroundMusic": static methods that play a sound model as the game's
// background music and backgroundMusicStop, tune and read the one that plays.
#include <memory>

#include "schema/ZQModelSound.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQJsNative.h"
#include "services/ZQSound.h"

namespace {

// The key of sounds that belong to no scene.
constexpr int kGameSoundOwner = 0;
constexpr const char* kPlayArguments = "expecting 1 or 2 arguments - sound attribute and looped[optional]";

bool backgroundMusicPlay(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1 && args.length() != 2) return zqJsFail(cx, kPlayArguments);
    if (!args[0].isObject() || !zqJsIsInstance(&args[0].toObject(), ZQJsClassId::kSoundModel))
        return zqJsFail(cx, "expecting Sound argument");
    if (args.length() == 2 && !args[1].isBoolean()) return zqJsFail(cx, kPlayArguments);
    JSObject* wrapper = &args[0].toObject();
    if (!zqJsPrivateOf(wrapper, ZQJsPrivateKind::kModel)) return zqJsFail(cx, kZQJsNullReference);
    const auto model = std::dynamic_pointer_cast<ZQBaseModelSound>(zqJsModelOf(wrapper));
    if (!model) return zqJsFail(cx, "null ptr reference");
    // It goes by itself once it is stopped or replaced.
    ZQSound::playAutoRelease(model, kGameSoundOwner, args.length() == 2 && args[1].toBoolean(), true);
    args.rval().setBoolean(true);
    return true;
}

bool backgroundMusicStop(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting zero");
    if (ZQSound* music = ZQSound::currentMusic()) music->stop();
    args.rval().setBoolean(true);
    return true;
}

bool backgroundMusicSetVolume(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - volume [0.0, 1.0]");
    if (!args[0].isNumber()) return zqJsFail(cx, "expecting number argument");
    const float volume = static_cast<float>(zqJsNumber(args[0]));
    if (ZQSound* music = ZQSound::currentMusic()) music->setVolume(volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume);
    args.rval().setBoolean(true);
    return true;
}

bool backgroundMusicVolume(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQSound* music = ZQSound::currentMusic();
    if (!music) return zqJsNoResult(args);
    args.rval().set(zqJsNumberValue(music->getVolume()));
    return true;
}

}  // namespace

const JSFunctionSpec kZQJsBackgroundMusicStaticMethods[] = {
    JS_FN("play", backgroundMusicPlay, 1, kZQJsMemberFlags),
    JS_FN("stop", backgroundMusicStop, 0, kZQJsMemberFlags),
    JS_FN("setVolume", backgroundMusicSetVolume, 1, kZQJsMemberFlags),
    JS_FN("volume", backgroundMusicVolume, 0, kZQJsMemberFlags),
    JS_FS_END,
};
