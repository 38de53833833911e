#pragma once

// What the script classes of components that show something ("Model3D",
// "AnimationComponent", "Sub Scene") share: their receivers, colours read and written in
// channels of 0 to 255, the global depth and whether the component is gone. Heavy: include
// it only from .cpp files.
#include "engine/math/Color.h"
#include "scene3d/ZQComponent.h"
#include "script/ZQJs3D.h"

// The component behind `this` when it is an object of exactly that class; null for any
// other receiver and for an object whose component is gone.
template <class T>
T* zqJsComponentThis(const JS::CallArgs& args, ZQJsClassId id) {
    if (!args.thisv().isObject() || !zqJsIsInstance(&args.thisv().toObject(), id)) return nullptr;
    return static_cast<T*>(zqJsPrivate<ZQComponent>(&args.thisv().toObject(), ZQJsPrivateKind::kComponent));
}

// The checks of a getter: no arguments, then the receiver.
template <class T>
T* zqJsComponentForGetter(JSContext* cx, const JS::CallArgs& args, ZQJsClassId id) {
    return zqJsCheckArguments(cx, args, 0, "expecting 0 arguments") ? zqJsReceiver(cx, zqJsComponentThis<T>(args, id))
                                                                    : nullptr;
}
// The checks of a setter of one argument: the count, the kind, then the receiver.
template <class T>
T* zqJsComponentForSetter(JSContext* cx, const JS::CallArgs& args, ZQJsClassId id, const char* countText,
                          ZQJsKindTest kind, const char* kindText) {
    return zqJsCheckArguments(cx, args, 1, countText, kind, kindText) ? zqJsReceiver(cx, zqJsComponentThis<T>(args, id))
                                                                      : nullptr;
}

// r, g, b and an optional a (255 when absent) from arguments already checked to be numbers.
cocos2d::Color4F zqJsColorArgs(const JS::CallArgs& args);
// A colour of 0 to 255 channels as {r, g, b, a}, each truncated to an integer and kept
// within 0 to 255 (NaN gives 0).
JSObject* zqJsNewColorOfChannels(JSContext* cx, const cocos2d::Color4F& color);

// The colour natives of components holding a colour of 0 to 255 channels: r, g, b and an
// optional a, checked as numbers before the receiver; read back as integers.
template <class T, ZQJsClassId Id>
bool zqJsComponentSetColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3 && args.length() != 4) return zqJsFail(cx, "expecting 3 or 4 arguments, RGB[A]");
    if (!zqJsNumbers(args, args.length())) return zqJsFail(cx, "expecting number arguments");
    T* component = zqJsReceiver(cx, zqJsComponentThis<T>(args, Id));
    if (!component) return false;
    component->setColor(zqJsColorArgs(args));
    return zqJsNoResult(args);
}
template <class T, ZQJsClassId Id>
bool zqJsComponentColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* component = zqJsComponentForGetter<T>(cx, args, Id);
    return component && zqJsReturnObject(args, zqJsNewColorOfChannels(cx, component->color()));
}

// True once the object names no component (the component was deleted); any component
// class answers it.
bool zqJsShownComponentIsRemoved(JSContext* cx, unsigned argc, JS::Value* vp);

// The global depth of scripts is the engine's negated: nearer is larger. Setting it acts
// only in a scene drawn by global z ("Essential Mode" with "2D Mode").
template <ZQJsClassId Id>
bool zqJsComponentGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQComponent* component = zqJsComponentForGetter<ZQComponent>(cx, args, Id);
    return component && zqJsReturnNumber(args, -static_cast<double>(component->storedGlobalDepth()));
}
bool zqJsApplyGlobalDepth(ZQComponent* component, double depth);
template <ZQJsClassId Id>
bool zqJsComponentSetGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQComponent* component = zqJsComponentForSetter<ZQComponent>(cx, args, Id, "expecting 1 arguments - z",
                                                                &JS::Value::isNumber, "expecting number argument");
    if (!component) return false;
    zqJsApplyGlobalDepth(component, args[0].toNumber());
    return zqJsNoResult(args);
}
