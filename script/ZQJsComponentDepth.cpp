// The natives that several component classes share under the same names: "isRemoved",
// "globalDepth" and "setGlobalDepth".
#include "scene3d/ZQComponent.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsNative.h"

namespace {

ZQComponent* depthReceiver(const JS::CallArgs& args) {
    return zqJsThis<ZQComponent>(args, ZQJsPrivateKind::kComponent);
}

}  // namespace

bool zqJsComponentIsRemoved(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    args.rval().setBoolean(depthReceiver(args) == nullptr);
    return true;
}

// Scripts count depth the other way round from the components.
bool zqJsComponentGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQComponent* component = depthReceiver(args);
    if (!component) return zqJsFail(cx, kZQJsNullReference);
    args.rval().set(zqJsNumberValue(-static_cast<double>(component->storedGlobalDepth())));
    return true;
}

// Depth orders drawing only in a scene drawn flat; elsewhere the call changes nothing.
bool zqJsComponentSetGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 arguments - z");
    if (!args[0].isNumber()) return zqJsFail(cx, "expecting number argument");
    ZQComponent* component = depthReceiver(args);
    if (!component) return zqJsFail(cx, kZQJsNullReference);
    const ZQEntityAssetCc* entity = component->entity();
    const ZQScreenScene3D* scene = entity ? entity->screenScene() : nullptr;
    if (scene && scene->isEssential2D()) component->setGlobalDepth(-static_cast<float>(zqJsNumber(args[0])));
    args.rval().setBoolean(true);
    return true;
}
