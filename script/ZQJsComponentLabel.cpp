// The script class "ComponentLabel": the text of a label component, its opacity and the
// place of its holder in the entity (script units: scene units / 50).
#include "components/ZQComponentLabel.h"
#include "engine/2d/LabelBMFont.h"
#include "scene3d/ZQSprite3D.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsConversions.h"
#include "script/ZQJsNative.h"

namespace {

// One factor serves both directions: setPosition multiplies by it and position divides by it, so a
// script's 2 is stored as 100 and read back as 2. Both sides have to keep using the same constant.
constexpr float kLabelUnits = 50.0f;

// The object behind the receiver is known only as some component, so the cast checks its real
// class. A component of another class and a missing one both end as null here, which lets the
// natives below answer both with the one null-reference text.
ZQComponentLabel* thisComponentLabel(const JS::CallArgs& args) {
    return dynamic_cast<ZQComponentLabel*>(zqJsThis<ZQComponent>(args, ZQJsPrivateKind::kComponent));
}

bool componentLabelSetText(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - text");
    if (!args[0].isString()) return zqJsFail(cx, "expecting string argument");
    ZQComponentLabel* label = thisComponentLabel(args);
    if (!label) return zqJsFail(cx, kZQJsNullReference);
    label->setText(zqJsBytes(cx, args[0].toString()));
    return zqJsNoResult(args);
}

bool componentLabelSetOpacity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - alpha");
    if (!args[0].isNumber()) return zqJsFail(cx, "expecting number argument");
    ZQComponentLabel* label = thisComponentLabel(args);
    if (!label) return zqJsFail(cx, kZQJsNullReference);
    // The low 8 bits of the whole number: 300 gives 44, -1 gives 255.
    const int32_t alpha = zqJsSaturatingInt(static_cast<float>(zqJsNumber(args[0])));
    // Without an inner label the value is dropped, not kept for later, and the call still
    // succeeds.
    if (label->label()) label->label()->setOpacity(static_cast<uint8_t>(alpha & 0xFF));
    return zqJsNoResult(args);
}

bool componentLabelOpacity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQComponentLabel* label = thisComponentLabel(args);
    if (!label) return zqJsFail(cx, kZQJsNullReference);
    // With no inner label there is no opacity to report, so the call succeeds without a number.
    // Scripts have to expect that case.
    if (!label->label()) return zqJsNoResult(args);
    args.rval().setInt32(label->label()->getOpacity());
    return true;
}

bool componentLabelSetPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2 && args.length() != 3) return zqJsFail(cx, "expecting 2-3 arguments (x, y, optional z)");
    ZQComponentLabel* label = thisComponentLabel(args);
    if (!label) return zqJsFail(cx, kZQJsNullReference);
    ZQSprite3D* holder = label->holder();
    // The holder is tested before the argument kinds, so a label without one ends here
    // successfully whatever the two or three arguments are.
    if (!holder) return zqJsNoResult(args);
    for (unsigned i = 0; i < args.length(); ++i)
        if (!args[i].isNumber()) return zqJsFail(cx, "expecting number arguments");
    const float x = static_cast<float>(zqJsNumber(args[0])) * kLabelUnits;
    const float y = static_cast<float>(zqJsNumber(args[1])) * kLabelUnits;
    // Two arguments go through the 2D setter, so no z is made up for a script that gave none. With
    // three, (1, 2, 0.5) becomes (50, 100, 25).
    if (args.length() == 2)
        holder->setPosition(cocos2d::Vec2(x, y));
    else
        holder->setPosition3D(cocos2d::Vec3(x, y, static_cast<float>(zqJsNumber(args[2])) * kLabelUnits));
    return zqJsNoResult(args);
}

bool componentLabelPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQComponentLabel* label = thisComponentLabel(args);
    if (!label) return zqJsFail(cx, kZQJsNullReference);
    if (!label->holder()) return zqJsNoResult(args);
    // The result is a Vec2: a z given to setPosition is not part of it. A holder at (75, -100)
    // reads as (1.5, -2).
    args.rval().set(zqJsObjectOrNull(jsNewVec2(cx, label->holder()->getPosition() / kLabelUnits)));
    return true;
}

}  // namespace

// The number in a row only sets the function's length property as scripts see it. The natives
// check the argument count themselves, as setPosition does with its two or three. JS_FS_END has to
// stay last, since the engine reads rows until it meets it.
const JSFunctionSpec kZQJsComponentLabelMethods[] = {
    JS_FN("setText", componentLabelSetText, 1, kZQJsMemberFlags),
    JS_FN("setOpacity", componentLabelSetOpacity, 1, kZQJsMemberFlags),
    JS_FN("opacity", componentLabelOpacity, 1, kZQJsMemberFlags),
    JS_FN("setPosition", componentLabelSetPosition, 1, kZQJsMemberFlags),
    JS_FN("position", componentLabelPosition, 1, kZQJsMemberFlags),
    JS_FN("isRemoved", zqJsComponentIsRemoved, 0, kZQJsMemberFlags),
    JS_FN("globalDepth", zqJsComponentGlobalDepth, 0, kZQJsMemberFlags),
    JS_FN("setGlobalDepth", zqJsComponentSetGlobalDepth, 1, kZQJsMemberFlags),
    JS_FN("name", zqJsComponentName, 0, kZQJsMemberFlags),
    JS_FS_END,
};
