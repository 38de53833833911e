// The script class "AnimationComponent": the 2D-animation component of a placed 3D asset as
// scripts reach it: the animation object's placement (positions in script units), its
// animation, boxes, visibility, modes, colour and depths. The values it stores are kept
// while the component has no animation object and given to the next one.
#include "components/ZQComponentAnimation.h"
#include "game2d/ZQPAnimationObject.h"
#include "schema/ZQModelAnimation.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQJsShownComponent.h"

namespace {
namespace zqjs_animation_component {

using Shown = ZQComponentAnimation;
// The shared component helpers take this id to tell which script class `this` has to be.
constexpr ZQJsClassId kClass = ZQJsClassId::kAnimationComponent;

// For natives that check their arguments themselves and want the component afterwards. On null
// they return false at once.
Shown* receiver(JSContext* cx, const JS::CallArgs& args) {
    return zqJsReceiver(cx, zqJsComponentThis<Shown>(args, kClass));
}
// The getters below do no checks of their own: they ask this first and end with false when it
// gives null.
Shown* forGetter(JSContext* cx, const JS::CallArgs& args) { return zqJsComponentForGetter<Shown>(cx, args, kClass); }
// Checks the argument as well as the receiver, so after a non-null result args[0].toBoolean() may
// be used without another test.
Shown* forBoolean(JSContext* cx, const JS::CallArgs& args) {
    return zqJsComponentForSetter<Shown>(cx, args, kClass, "expecting 1 arguments - bool", &JS::Value::isBoolean,
                                         "expecting boolean argument");
}

// A Vec3-like object or three numbers, checked in that order, then the receiver; false
// after the report.
bool readVec3Arguments(JSContext* cx, const JS::CallArgs& args, cocos2d::Vec3* vector) {
    // One text for two failures: an argument that is no object, and an object that cannot be read
    // as a vector.
    constexpr const char* kObjectText = "expecting 1 Vec3 argument";
    if (args.length() == 1) {
        if (!args[0].isObject()) return zqJsFail(cx, kObjectText);
        // A read that throws is logged; the call fails with its own text.
        if (!jsToVec3(cx, args[0], vector)) return zqJsFailAfterReader(cx, kObjectText);
        return true;
    }
    if (args.length() != 3) return zqJsFail(cx, "expecting 1 or 3 arguments - Vec3 or x,y,z");
    // All three are tested before the vector is written, so a bad third number leaves it
    // unchanged.
    if (!zqJsNumbers(args, 3)) return zqJsFail(cx, "expecting 3 number arguments");
    *vector = zqJsVec3Args(args, 0);
    return true;
}

// ---- placement ----

template <void (Shown::*Set)(const cocos2d::Vec3&)>
bool setVector(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cocos2d::Vec3 vector;
    // Reading a vector from an object can run script code through property getters. The component
    // is looked up only afterwards, so a script that removes it in between cannot leave a stale
    // pointer here.
    if (!readVec3Arguments(cx, args, &vector)) return false;
    Shown* shown = receiver(cx, args);
    if (!shown) return false;
    (shown->*Set)(vector);
    // The numbers went to the component unscaled: it takes script units, so the factor of 50 that
    // Animation applies has no place here.
    return zqJsNoResult(args);
}

// The stored values, already in script units.
template <const cocos2d::Vec3& (Shown::*Get)() const>
bool vector(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Shown* shown = forGetter(cx, args);
    // When shown is null the && ends the native with false and the getter is not reached.
    return shown && zqJsReturnVec3(cx, args, (shown->*Get)());
}

// x and y only: a third number is checked but not used.
bool setScale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cocos2d::Vec2 factors;
    switch (args.length()) {
    // One argument has to be an object. A single number is refused, so there is no short form for
    // a uniform scale.
    case 1:
        if (!args[0].isObject()) return zqJsFail(cx, "expecting Vec2/Vec3 argument");
        if (!jsToVec2(cx, args[0], &factors)) return zqJsFailAfterReader(cx, "expecting Vec2/Vec3 argument");
        break;
    // Two and three numbers share this branch and differ only in the error text. setScale(2, 3, 5)
    // and setScale(2, 3) both give the factors (2, 3), but setScale(2, 3, "a") fails.
    case 2:
    case 3:
        if (!zqJsNumbers(args, args.length()))
            return zqJsFail(cx, args.length() == 2 ? "expecting 2 number arguments" : "expecting 3 number arguments");
        factors = cocos2d::Vec2(zqJsFloat(args[0]), zqJsFloat(args[1]));
        break;
    default:
        return zqJsFail(cx, "expecting 1, 2, or 3 arguments - Vec2/Vec3, x,y, or x,y,z");
    }
    // As in setVector, the component comes after the arguments, since jsToVec2 may run script
    // code.
    Shown* shown = receiver(cx, args);
    if (!shown) return false;
    shown->setScale(factors);
    return zqJsNoResult(args);
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Shown* shown = forGetter(cx, args);
    // The component keeps two factors, so z is always answered as 1: after setScale(2, 3, 5) the
    // script reads (2, 3, 1).
    return shown && zqJsReturnVec3(cx, args, cocos2d::Vec3(shown->scale().x, shown->scale().y, 1.0f));
}

// ---- animation ----

bool setAnimation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 arguments - animation");
    // The instance test has to come before zqJsModelOf below, which is handed the object as a
    // model wrapper. null and plain objects end here.
    if (!args[0].isObject() || !zqJsIsInstance(&args[0].toObject(), ZQJsClassId::kAnimationModel))
        return zqJsFail(cx, "expecting Animation argument");
    Shown* shown = receiver(cx, args);
    if (!shown) return false;
    // Looked up after the receiver, so when both the component and the model have gone, it is the
    // component that is reported.
    const auto model = zqJsModelOf(&args[0].toObject());
    // A wrapper whose model has gone names nothing to show.
    if (!model || model->classId() != ZQModelAnimation::staticClassId()) return zqJsFail(cx, kZQJsNullReference);
    // The class id test above makes this cast valid. The component receives a shared pointer, so
    // it does not depend on the script's wrapper staying alive.
    shown->setAnimation(std::static_pointer_cast<ZQModelAnimation>(model));
    return zqJsNoResult(args);
}

bool animation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Shown* shown = forGetter(cx, args);
    if (!shown) return false;
    const auto& model = shown->animationModel();
    // Without a model zqJsReturnObject gets nullptr, the same value as when a wrapper cannot be
    // made.
    return zqJsReturnObject(args, model ? zqJsNewModelWrapper(cx, ZQJsClassId::kAnimationModel, model) : nullptr);
}

// ---- boxes ----

template <class Box, Box (Shown::*Compute)() const, JSObject* (*Make)(JSContext*, const Box&)>
bool bounds(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Shown* shown = forGetter(cx, args);
    // The box is computed at the time of the call and handed to Make as a temporary. The script
    // gets a box of that moment, which does not follow later moves of the component.
    return shown && zqJsReturnObject(args, Make(cx, (shown->*Compute)()));
}

// ---- visibility and modes ----

// The animation object only: the component stays enabled or disabled as it was.
bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Shown* shown = forBoolean(cx, args);
    if (!shown) return false;
    // Without an animation object the value is dropped, not stored: setVisible(false) at that
    // point still succeeds but leaves nothing for the next object.
    if (ZQPAnimationObject* object = shown->animationObject()) object->setVisible(args[0].toBoolean());
    return zqJsNoResult(args);
}

bool isVisible(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Shown* shown = forGetter(cx, args);
    // Without an animation object the answer is false. A disabled component does not change the
    // answer by itself, since only the object is asked.
    return shown && zqJsReturnBool(args, shown->animationObject() && shown->animationObject()->isVisible());
}

// One native for both modes; the table below picks the setter through the template argument. The
// check in forBoolean means numbers such as 0 or 1 are refused.
template <void (Shown::*Set)(bool)>
bool setMode(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Shown* shown = forBoolean(cx, args);
    if (!shown) return false;
    (shown->*Set)(args[0].toBoolean());
    return zqJsNoResult(args);
}

bool is3DMode(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Shown* shown = forGetter(cx, args);
    return shown && zqJsReturnBool(args, shown->is3DMode());
}

// A billboard only shows in 3D mode.
bool isBillboardMode(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Shown* shown = forGetter(cx, args);
    // With 3D mode off the answer is false whatever the billboard flag holds, so a script cannot
    // read that flag alone.
    return shown && zqJsReturnBool(args, shown->is3DMode() && shown->isBillboard());
}

// ---- depth ----

bool setDepth(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Shown* shown = zqJsComponentForSetter<Shown>(cx, args, kClass, "expecting 1 - depth", &JS::Value::isNumber,
                                                 "expecting number argument");
    if (!shown) return false;
    // Depth is an int while scripts pass doubles. Casting a value like 1e12 directly would be
    // undefined behaviour, hence the saturating conversion.
    shown->setDepth(zqJsSaturatingInt(args[0].toNumber()));
    return zqJsNoResult(args);
}

// The component's own depth, separate from the global depth, which the table serves through shared
// helpers.
bool depth(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Shown* shown = forGetter(cx, args);
    return shown && zqJsReturnNumber(args, shown->depth());
}

}  // namespace zqjs_animation_component
}  // namespace

namespace zqac = zqjs_animation_component;

// Entries whose template has several arguments stand in extra parentheses; without them the
// preprocessor would split JS_FN's arguments at the template's commas.
const JSFunctionSpec kZQJsAnimationComponentMethods[] = {
    JS_FN("setPosition", zqac::setVector<&ZQComponentAnimation::setPosition3D>, 1, kZQJsMemberFlags),
    JS_FN("position", zqac::vector<&ZQComponentAnimation::position3D>, 0, kZQJsMemberFlags),
    JS_FN("setRotation", zqac::setVector<&ZQComponentAnimation::setRotation3D>, 1, kZQJsMemberFlags),
    JS_FN("rotation", zqac::vector<&ZQComponentAnimation::rotation3D>, 0, kZQJsMemberFlags),
    JS_FN("setScale", zqac::setScale, 1, kZQJsMemberFlags),
    JS_FN("scale", zqac::scale, 0, kZQJsMemberFlags),
    JS_FN("setAnimation", zqac::setAnimation, 1, kZQJsMemberFlags),
    JS_FN("animation", zqac::animation, 0, kZQJsMemberFlags),
    JS_FN("localAABB", (zqac::bounds<cocos2d::AABB, &ZQComponentAnimation::localAabb, jsNewAABB>), 0, kZQJsMemberFlags),
    JS_FN("transformedAABB", (zqac::bounds<cocos2d::AABB, &ZQComponentAnimation::transformedAabb, jsNewAABB>), 0,
          kZQJsMemberFlags),
    JS_FN("worldAABB", (zqac::bounds<cocos2d::AABB, &ZQComponentAnimation::worldAabb, jsNewAABB>), 0, kZQJsMemberFlags),
    JS_FN("transformedOBB", (zqac::bounds<cocos2d::OBB, &ZQComponentAnimation::transformedObb, jsNewOBB>), 0,
          kZQJsMemberFlags),
    JS_FN("worldOBB", (zqac::bounds<cocos2d::OBB, &ZQComponentAnimation::worldObb, jsNewOBB>), 0, kZQJsMemberFlags),
    JS_FN("setVisible", zqac::setVisible, 1, kZQJsMemberFlags),
    JS_FN("isVisible", zqac::isVisible, 0, kZQJsMemberFlags),
    JS_FN("set3DMode", zqac::setMode<&ZQComponentAnimation::set3DMode>, 1, kZQJsMemberFlags),
    JS_FN("is3DMode", zqac::is3DMode, 0, kZQJsMemberFlags),
    JS_FN("setBillboardMode", zqac::setMode<&ZQComponentAnimation::setBillboardMode>, 1, kZQJsMemberFlags),
    JS_FN("isBillboardMode", zqac::isBillboardMode, 0, kZQJsMemberFlags),
    JS_FN("isRemoved", zqJsShownComponentIsRemoved, 0, kZQJsMemberFlags),
    JS_FN("globalDepth", zqJsComponentGlobalDepth<ZQJsClassId::kAnimationComponent>, 0, kZQJsMemberFlags),
    JS_FN("setGlobalDepth", zqJsComponentSetGlobalDepth<ZQJsClassId::kAnimationComponent>, 1, kZQJsMemberFlags),
    JS_FN("setColor", (zqJsComponentSetColor<ZQComponentAnimation, ZQJsClassId::kAnimationComponent>), 3,
          kZQJsMemberFlags),
    JS_FN("color", (zqJsComponentColor<ZQComponentAnimation, ZQJsClassId::kAnimationComponent>), 0, kZQJsMemberFlags),
    JS_FN("setDepth", zqac::setDepth, 3, kZQJsMemberFlags),
    JS_FN("depth", zqac::depth, 0, kZQJsMemberFlags),
    JS_FN("name", zqJsComponentName, 0, kZQJsMemberFlags),
    JS_FS_END,
};
