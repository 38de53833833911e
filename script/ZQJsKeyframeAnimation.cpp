// The script classes "Keyframe Animation" (the keyframe-animation component: which clip it
// plays) and "Keyframe Animation Model" (a clip: its name and duration). Clip wrappers
// hold weak references: a clip that goes leaves them naming nothing.
#include "components/ZQComponentKeyframeAnimation.h"
#include "schema/ZQAttributeKeyframeAnimation.h"
#include "schema/ZQModelKeyframeAnimation.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQJsShownComponent.h"

namespace {
namespace zqjs_keyframe_animation {

// A wrapper of the component model's clip; its methods report "null reference" when the
// model refers to none.
bool animation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* player = zqJsComponentForGetter<ZQComponentKeyframeAnimation>(cx, args, ZQJsClassId::kKeyframeAnimation);
    if (!player) return false;
    const auto* reference = player->getModel()
                                ? dynamic_cast<const ZQAttributeKeyframeAnimation*>(player->getModel()->attribute("Animation"))
                                : nullptr;
    const auto clip = reference ? reference->value() : nullptr;
    return zqJsReturnObject(args, zqJsNewModelWrapper(cx, ZQJsClassId::kKeyframeAnimationModel, clip));
}

bool duration(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    const auto model = args.thisv().isObject() ? zqJsModelOf(&args.thisv().toObject()) : nullptr;
    const auto* clip = model && model->classId() == ZQModelKeyframeAnimation::staticClassId()
                           ? static_cast<const ZQModelKeyframeAnimation*>(model.get())
                           : nullptr;
    if (!clip) return zqJsFail(cx, kZQJsNullReference);
    return zqJsReturnNumber(args, clip->duration());
}

}  // namespace zqjs_keyframe_animation
}  // namespace

const JSFunctionSpec kZQJsKeyframeAnimationMethods[] = {
    JS_FN("animation", zqjs_keyframe_animation::animation, 0, kZQJsMemberFlags),
    JS_FN("name", zqJsComponentName, 0, kZQJsMemberFlags),
    JS_FS_END,
};

const JSFunctionSpec kZQJsKeyframeAnimationModelMethods[] = {
    JS_FN("name", zqJsModelName, 0, kZQJsMemberFlags),
    JS_FN("duration", zqjs_keyframe_animation::duration, 0, kZQJsMemberFlags),
    JS_FS_END,
};
