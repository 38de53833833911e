// The script class "ComponentSound": the volume and state of a sound component's kept
// sound.
#include <js/Warnings.h>

#include "components/ZQComponentSound.h"
#include "components/ZQComponentValues.h"
#include "model/ZQAttributeBool.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsNative.h"
#include "services/ZQSound.h"

namespace {

constexpr const char* kNoKeptSound = "Sound Node has no actively playing Sound";

// The private is read as the ZQComponent base and then narrowed with dynamic_cast. If a script
// borrows one of these methods for another kind of component, the result is null and the call
// fails as a null reference.
ZQComponentSound* thisComponentSound(const JS::CallArgs& args) {
    return dynamic_cast<ZQComponentSound*>(zqJsThis<ZQComponent>(args, ZQJsPrivateKind::kComponent));
}

// An overlapping one-shot sound keeps no sound to adjust. The call still completes: the
// text goes to the log as a warning rather than failing the script that asked.
void warnWhenOverlapping(JSContext* cx, const ZQComponentSound& sound) {
    // Overlapping without Looped gives the warning; Overlapping together with Looped does not.
    if (zqComponentValue<ZQAttributeBool>(sound, "Overlapping", false) &&
        !zqComponentValue<ZQAttributeBool>(sound, "Looped", false))
        JS::WarnASCII(cx, "%s", "Sound nodes can only be adjusted in runtime if they are looped or non-overlapping.");
}

// The warning alone does not end the call. The missing-sound test after it does, so a script can
// see both the log line and the exception.
bool componentSoundSetVolume(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - volume");
    if (!args[0].isNumber()) return zqJsFail(cx, "expecting number argument");
    ZQComponentSound* sound = thisComponentSound(args);
    if (!sound) return zqJsFail(cx, kZQJsNullReference);
    warnWhenOverlapping(cx, *sound);
    if (!sound->sound()) return zqJsFail(cx, kNoKeptSound);
    // The number is narrowed to float and passed on with no range check here.
    sound->sound()->setVolume(static_cast<float>(zqJsNumber(args[0])));
    args.rval().setBoolean(true);
    return true;
}

bool componentSoundVolume(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQComponentSound* sound = thisComponentSound(args);
    if (!sound) return zqJsFail(cx, kZQJsNullReference);
    warnWhenOverlapping(cx, *sound);
    if (!sound->sound()) return zqJsFail(cx, kNoKeptSound);
    args.rval().set(zqJsNumberValue(sound->sound()->getVolume()));
    return true;
}

// Asks the component, not its kept sound, so having no kept sound is not an error here, unlike in
// volume() and setVolume().
bool componentSoundIsPlaying(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQComponentSound* sound = thisComponentSound(args);
    if (!sound) return zqJsFail(cx, kZQJsNullReference);
    warnWhenOverlapping(cx, *sound);
    args.rval().setBoolean(sound->isPlaying());
    return true;
}

}  // namespace

// The shared zqJsComponentName works here because it reads the private as a ZQComponent, just as
// thisComponentSound() does before narrowing.
const JSFunctionSpec kZQJsComponentSoundMethods[] = {
    JS_FN("setVolume", componentSoundSetVolume, 1, kZQJsMemberFlags),
    JS_FN("volume", componentSoundVolume, 0, kZQJsMemberFlags),
    JS_FN("isPlaying", componentSoundIsPlaying, 0, kZQJsMemberFlags),
    JS_FN("name", zqJsComponentName, 0, kZQJsMemberFlags),
    JS_FS_END,
};
