/*
 * Converts colours between script numbers and stored channels, and answers the removal and depth
 * calls of components that show something. Channels are floats in storage and become bytes only
 * when read back. Depth changes sign on its way in.
 */
#include "script/ZQJsShownComponent.h"

#include <algorithm>

#include "common/ZQTruncateToInt.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScreenScene3D.h"

cocos2d::Color4F zqJsColorArgs(const JS::CallArgs& args) {
    return cocos2d::Color4F(zqJsFloat(args[0]), zqJsFloat(args[1]), zqJsFloat(args[2]),
                            args.length() == 4 ? zqJsFloat(args[3]) : 255.0f);
}

JSObject* zqJsNewColorOfChannels(JSContext* cx, const cocos2d::Color4F& color) {
    // A stored channel may be anything a script gave; a byte cast of it would be undefined.
    const auto channel = [](float value) { return static_cast<uint8_t>(std::clamp(zqTruncateToInt(value), 0, 255)); };
    // For example 300.7 becomes 255 and -3 becomes 0.
    return jsNewColor4B(cx, cocos2d::Color4B(channel(color.r), channel(color.g), channel(color.b), channel(color.a)));
}

bool zqJsShownComponentIsRemoved(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    // A missing receiver is the answer here, not an error.
    return zqJsReturnBool(args, zqJsThis<ZQComponent>(args, ZQJsPrivateKind::kComponent) == nullptr);
}

bool zqJsApplyGlobalDepth(ZQComponent* component, double depth) {
    const ZQEntityAssetCc* entity = component->entity();
    const ZQScreenScene3D* scene = entity ? entity->screenScene() : nullptr;
    // Outside such a scene the depth is dropped, not kept for later.
    if (!scene || !scene->isEssential2D()) return false;
    component->setGlobalDepth(static_cast<float>(-depth));
    return true;
}
