// The script class "Quaternion": a rotation held in its script object's own slots. Natives
// that take quaternions accept any object with x, y, z and w.
#include "scene3d/ZQMath3D.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsConversions.h"
#include "script/ZQJsNative.h"

using cocos2d::Quaternion;

namespace {

// The rotation `this` holds; false when it is not a Quaternion.
bool heldQuaternion(const JS::CallArgs& args, Quaternion* quaternion) {
    // The object test comes first because toObject() may only be called on a value that holds an
    // object. A native can be borrowed and called on any receiver, such as a number, and that case
    // has to end as false.
    return args.thisv().isObject() && jsQuaternionOf(&args.thisv().toObject(), quaternion);
}

// Puts a fresh script object in the return value, so the natives that build a rotation never
// change their arguments. It returns true whatever value was set, which lets callers return its
// result directly.
bool returnQuaternion(JSContext* cx, const JS::CallArgs& args, const Quaternion& quaternion) {
    args.rval().set(zqJsObjectOrNull(jsNewQuaternion(cx, quaternion)));
    return true;
}

// One getter for all four parts: Part indexes the x, y, z, w array below, so it must stay within 0
// to 3. A receiver that holds no rotation takes the zqJsNoResult path instead of a zqJsFail error.
template <int Part>
bool getPart(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Quaternion quaternion;
    if (!heldQuaternion(args, &quaternion)) return zqJsNoResult(args);
    const float parts[4] = {quaternion.x, quaternion.y, quaternion.z, quaternion.w};
    // A NaN part may carry any bit pattern, and the engine packs type tags into NaN bits.
    // Canonicalizing keeps such a float from being read back as some other kind of value.
    args.rval().set(JS::CanonicalizedDoubleValue(parts[Part]));
    return true;
}

// Works on a copy and writes it back into the slots of `this`, so the script's object itself
// changes and the return value only tells whether an inverse exists. (0, 0, 0, 2) has squared
// length 4 and becomes (0, 0, 0, 0.5); a quaternion of nearly zero length gives false and keeps
// its parts.
bool inverseInPlace(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    Quaternion quaternion;
    if (!heldQuaternion(args, &quaternion)) return zqJsNoResult(args);
    const bool inverted = quaternion.inverse();
    jsSetQuaternion(&args.thisv().toObject(), quaternion);
    args.rval().setBoolean(inverted);
    return true;
}

// Leaves the receiver as it is and returns the angles in a new Vec3. Their unit and axis order are
// those of quaternionToEuler.
bool toEuler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    Quaternion quaternion;
    if (!heldQuaternion(args, &quaternion)) return zqJsNoResult(args);
    args.rval().set(zqJsObjectOrNull(jsNewVec3(cx, quaternionToEuler(quaternion))));
    return true;
}

// Arguments after the second are ignored, and up is fixed to the positive Y axis.
bool lookAt(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() < 2) return zqJsFail(cx, "expecting 2 arguments");
    if (!args[0].isObject() || !args[1].isObject()) return zqJsFail(cx, "expecting Vec3 arguments");
    cocos2d::Vec3 eye, target;
    if (!jsToVec3(cx, args[0], &eye) || !jsToVec3(cx, args[1], &target))
        return zqJsFail(cx, "parsing arguments error");
    return returnQuaternion(cx, args, quaternionLookAt(eye, target, cocos2d::Vec3::UNIT_Y));
}

// Only real numbers pass: a string such as "90" is refused, not converted. The values are narrowed
// from double to float before the conversion.
bool fromEuler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3) return zqJsFail(cx, "expecting 3 arguments - x,y,z for euler angles ");
    if (!args[0].isNumber() || !args[1].isNumber() || !args[2].isNumber())
        return zqJsFail(cx, "expecting number arguments");
    return returnQuaternion(cx, args,
                            quaternionFromEuler(static_cast<float>(args[0].toNumber()),
                                                static_cast<float>(args[1].toNumber()),
                                                static_cast<float>(args[2].toNumber())));
}

// The two quaternion arguments, a first; each reports its own failure.
bool readPair(JSContext* cx, const JS::CallArgs& args, Quaternion* a, Quaternion* b) {
    // Callers must have checked that two arguments exist. The && stops at the first failure, so b
    // is not read while an error from a is pending; callers then return false without reporting
    // again.
    return jsToQuaternion(cx, args[0], a) && jsToQuaternion(cx, args[1], b);
}

// The order of the arguments matters: (1, 0, 0, 0) times (0, 1, 0, 0) gives (0, 0, 1, 0), and
// swapping them gives (0, 0, -1, 0).
bool multiplyQuaternions(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2) return zqJsFail(cx, "expecting 2 arguments, two Quaternions");
    if (!args[0].isObject() || !args[1].isObject()) return zqJsFail(cx, "expecting Quaternion arguments");
    Quaternion a, b;
    if (!readPair(cx, args, &a, &b)) return false;
    Quaternion product;
    Quaternion::multiply(a, b, &product);
    return returnQuaternion(cx, args, product);
}

// slerp and lerp: two quaternions and a coefficient.
bool interpolate(JSContext* cx, const JS::CallArgs& args, const char* countText, const char* kindText,
                 void (*blend)(const Quaternion&, const Quaternion&, float, Quaternion*)) {
    // Both texts come from the caller because slerp and lerp word their errors differently.
    if (args.length() != 3) return zqJsFail(cx, countText);
    if (!args[0].isObject() || !args[1].isObject() || !args[2].isNumber()) return zqJsFail(cx, kindText);
    Quaternion a, b;
    if (!readPair(cx, args, &a, &b)) return false;
    Quaternion result;
    // The coefficient is handed on as given; 0 yields a and 1 yields b.
    blend(a, b, static_cast<float>(args[2].toNumber()), &result);
    return returnQuaternion(cx, args, result);
}

// Follows the arc between the rotations. Halfway from (0, 0, 0, 1) to (0, 0, 1, 0) it gives about
// (0, 0, 0.707, 0.707), still of unit length.
bool slerp(JSContext* cx, unsigned argc, JS::Value* vp) {
    return interpolate(cx, JS::CallArgsFromVp(argc, vp),
                       "expecting 3 arguments, two Quaternion and interpolation coefficient (number)",
                       "expecting 2 Quaternion and 1 number arguments", Quaternion::slerp);
}

// Blends each part on a straight line, so the result is shorter than a unit quaternion between the
// ends: the same halfway case gives (0, 0, 0.5, 0.5), of length 0.707.
bool lerp(JSContext* cx, unsigned argc, JS::Value* vp) {
    return interpolate(cx, JS::CallArgsFromVp(argc, vp),
                       "expecting 3 arguments, two Quaternions and interpolation coefficient (number)",
                       "expecting two Quaternion and 1 number arguments", Quaternion::lerp);
}

bool angle(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2) return zqJsFail(cx, "expecting 2 arguments, two Quaternions");
    if (!args[0].isObject() || !args[1].isObject()) return zqJsFail(cx, "expecting Quaternion arguments");
    Quaternion a, b;
    if (!readPair(cx, args, &a, &b)) return false;
    args.rval().set(zqJsNumberValue(quaternionAngle(a, b)));
    return true;
}

}  // namespace

// Works with and without `new`. Arguments are not read, so `new Quaternion(1, 2, 3, 4)` is still
// the identity (0, 0, 0, 1).
bool zqJsQuaternionConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject object(cx);
    if (args.isConstructing()) {
        // Creating the object from args takes the prototype from new.target, which keeps script
        // subclasses working. The slots must be filled before the object reaches script, since the
        // natives read the rotation from them.
        object = JS_NewObjectForConstructor(cx, zqJsClass(ZQJsClassId::kQuaternion), args);
        if (object) jsSetQuaternion(object, Quaternion());
    } else {
        object = jsNewQuaternion(cx, Quaternion());
    }
    if (!object) return false;
    args.rval().setObject(*object);
    return true;
}

// The template index of each getter has to match the order of the array in getPart. In strict
// script an accessor with no setter throws on assignment; zqJsIgnoreSet takes that place.
const JSPropertySpec kZQJsQuaternionProperties[] = {
    JS_PSGS("x", getPart<0>, zqJsIgnoreSet, JSPROP_PERMANENT),
    JS_PSGS("y", getPart<1>, zqJsIgnoreSet, JSPROP_PERMANENT),
    JS_PSGS("z", getPart<2>, zqJsIgnoreSet, JSPROP_PERMANENT),
    JS_PSGS("w", getPart<3>, zqJsIgnoreSet, JSPROP_PERMANENT),
    JS_PS_END,
};

const JSFunctionSpec kZQJsQuaternionMethods[] = {
    JS_FN("inverse", inverseInPlace, 0, kZQJsMemberFlags),
    JS_FN("toEuler", toEuler, 0, kZQJsMemberFlags),
    JS_FS_END,
};

// The number in each entry is only the function's `length` as script sees it; the natives check
// the real argument count themselves.
const JSFunctionSpec kZQJsQuaternionStaticMethods[] = {
    JS_FN("lookAt", lookAt, 3, kZQJsMemberFlags),
    JS_FN("fromEuler", fromEuler, 3, kZQJsMemberFlags),
    JS_FN("multiply", multiplyQuaternions, 2, kZQJsMemberFlags),
    JS_FN("slerp", slerp, 3, kZQJsMemberFlags),
    JS_FN("lerp", lerp, 3, kZQJsMemberFlags),
    JS_FN("angle", angle, 2, kZQJsMemberFlags),
    JS_FS_END,
};
