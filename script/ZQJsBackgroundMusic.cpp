// The script class "BackgroundMusic": four static methods that play a sound model as the
// game's background music and act on the music playing now (the sound service's one music
// sound). No objects.
#include <algorithm>
#include <memory>

#include "schema/ZQModelSound.h"
#include "script/ZQJs3D.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsModelReference.h"
#include "services/ZQSound.h"

// Each file of natives keeps its helpers in a namespace of its own: the unity build
// compiles several such files as one.
namespace {
namespace zqjs_background_music {

constexpr const char* kPlayCount = "expecting 1 or 2 arguments - sound attribute and looped[optional]";

// A new sound of the model with owner key 0 that deletes itself once stopped or replaced,
// played as the music (nothing plays while music is muted).
bool play(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() < 1 || args.length() > 2) return zqJsFail(cx, kPlayCount);
    if (!args[0].isObject() || !zqJsIsInstance(&args[0].toObject(), ZQJsClassId::kSoundModel))
        return zqJsFail(cx, "expecting Sound argument");
    if (args.length() == 2 && !args[1].isBoolean()) return zqJsFail(cx, kPlayCount);
    // A wrapper made with `new` names nothing; one whose model has gone names a model no
    // longer there.
    if (!zqJsPrivate<void>(&args[0].toObject(), ZQJsPrivateKind::kModel)) return zqJsFail(cx, kZQJsNullReference);
    auto model = std::dynamic_pointer_cast<ZQBaseModelSound>(zqJsModelOf(&args[0].toObject()));
    if (!model) return zqJsFail(cx, "null ptr reference");
    ZQSound::playAutoRelease(model, 0, args.length() == 2 && args[1].toBoolean(), true);
    return zqJsReturnTrue(args);
}

bool stop(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting zero");
    if (ZQSound* music = ZQSound::currentMusic()) music->stop();
    return zqJsReturnTrue(args);
}

bool setVolume(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - volume [0.0, 1.0]");
    if (!args[0].isNumber()) return zqJsFail(cx, "expecting number argument");
    // NaN is no volume: it goes as silence.
    const float volume = zqJsFloat(args[0]);
    if (ZQSound* music = ZQSound::currentMusic()) music->setVolume(volume > 0.0f ? std::min(volume, 1.0f) : 0.0f);
    return zqJsReturnTrue(args);
}

bool volume(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    const ZQSound* music = ZQSound::currentMusic();
    if (!music) return zqJsNoResult(args);
    return zqJsReturnNumber(args, music->getVolume());
}

}  // namespace zqjs_background_music
}  // namespace

const JSFunctionSpec kZQJsBackgroundMusicStaticMethods[] = {
    JS_FN("play", zqjs_background_music::play, 1, kZQJsMemberFlags),
    JS_FN("stop", zqjs_background_music::stop, 0, kZQJsMemberFlags),
    JS_FN("setVolume", zqjs_background_music::setVolume, 1, kZQJsMemberFlags),
    JS_FN("volume", zqjs_background_music::volume, 0, kZQJsMemberFlags),
    JS_FS_END,
};
