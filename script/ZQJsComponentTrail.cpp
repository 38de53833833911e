// The script class "ComponentTrail": the colour of a trail component's streak.
#include "components/ZQComponentTrail.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsNative.h"

namespace {

// Gives null for a component that is not a trail, which setColor then reports as a null reference.
ZQComponentTrail* thisComponentTrail(const JS::CallArgs& args) {
    return dynamic_cast<ZQComponentTrail*>(zqJsThis<ZQComponent>(args, ZQJsPrivateKind::kComponent));
}

// The fourth (alpha) argument must be a number, and is not used.
bool componentTrailSetColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3 && args.length() != 4) return zqJsFail(cx, "expecting 3 or 4 arguments, RGB[A]");
    // The whole list is checked before the trail is touched, so a bad argument leaves the colour
    // as it was.
    for (unsigned i = 0; i < args.length(); ++i)
        if (!args[i].isNumber()) return zqJsFail(cx, "expecting number arguments");
    ZQComponentTrail* trail = thisComponentTrail(args);
    if (!trail) return zqJsFail(cx, kZQJsNullReference);
    // Keeps the low eight bits, so out-of-range values wrap and are not clamped: 300 becomes 44
    // and -1 becomes 255. The result is passed as a float from 0 to 255.
    auto channel = [&args](unsigned i) { return static_cast<float>(zqJsSaturatingInt(zqJsNumber(args[i])) & 0xFF); };
    trail->setColor(channel(0), channel(1), channel(2));
    args.rval().setBoolean(true);
    return true;
}

}  // namespace

// Apart from setColor, the entries are functions shared between component classes.
const JSFunctionSpec kZQJsComponentTrailMethods[] = {
    JS_FN("setColor", componentTrailSetColor, 1, kZQJsMemberFlags),
    JS_FN("isRemoved", zqJsComponentIsRemoved, 0, kZQJsMemberFlags),
    JS_FN("globalDepth", zqJsComponentGlobalDepth, 0, kZQJsMemberFlags),
    JS_FN("setGlobalDepth", zqJsComponentSetGlobalDepth, 1, kZQJsMemberFlags),
    JS_FN("name", zqJsComponentName, 0, kZQJsMemberFlags),
    JS_FS_END,
};
