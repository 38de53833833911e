// The script class "Mat4": a matrix held in its script object's own slots. Nothing here
// scales units.
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsConversions.h"
#include "script/ZQJsNative.h"

using cocos2d::Mat4;

namespace {

// The matrix of `this`; false for another receiver (the methods then do nothing).
bool heldMatrix(const JS::CallArgs& args, Mat4* matrix) {
    // Fills a copy. Changing that copy has no effect on the script object until jsSetMat4 writes
    // it back.
    return args.thisv().isObject() && jsMat4Of(&args.thisv().toObject(), matrix);
}

// Changes the matrix of `this` in place; nothing for another receiver.
template <class Change>
void changeHeldMatrix(const JS::CallArgs& args, Change change) {
    // Read, change, write back: the change works on a local matrix, and the last step is what
    // makes it visible to the script.
    Mat4 matrix;
    if (!heldMatrix(args, &matrix)) return;
    change(matrix);
    jsSetMat4(&args.thisv().toObject(), matrix);
}

// Looks at as many arguments as were passed and is true for none, so it does not replace the
// length check; the callers do that first.
bool allNumbers(const JS::CallArgs& args) {
    for (unsigned i = 0; i < args.length(); ++i)
        if (!args[i].isNumber()) return false;
    return true;
}

// toNumber is an accessor that demands a number value, so allNumbers must have passed. The
// script's double is narrowed to float.
float number(const JS::CallArgs& args, unsigned i) { return static_cast<float>(args[i].toNumber()); }

// Makes a new script object for the result, so the matrices a static method was given stay as they
// were.
bool returnMatrix(JSContext* cx, const JS::CallArgs& args, const Mat4& matrix) {
    args.rval().set(zqJsObjectOrNull(jsNewMat4(cx, matrix)));
    return true;
}

bool getArr(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mat4 matrix;
    // Set ahead of the receiver test so that another receiver reads undefined, not an error. The
    // return value shares its slot with the callee, not with this, which therefore can still be
    // read afterwards.
    args.rval().setUndefined();
    if (!heldMatrix(args, &matrix)) return true;
    // The elements come in cocos2d-x's column order, with the translation at 12 to 14: the matrix
    // of createTranslation(1, 2, 3) has arr[12] = 1, arr[13] = 2 and arr[14] = 3. The array is
    // built anew at each read, so writing into it does not change the matrix.
    JS::RootedValueArray<16> elements(cx);
    for (int i = 0; i < 16; ++i) elements[i].set(zqJsNumberValue(matrix.m[i]));
    args.rval().set(zqJsObjectOrNull(zqJsNewArray(cx, elements)));
    return true;
}

bool translate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3) return zqJsFail(cx, "expecting 3 arguments, xyz position");
    if (!allNumbers(args)) return zqJsFail(cx, "expecting number arguments");
    // cocos2d-x multiplies the new step on the right, so it acts on a point before what the matrix
    // already held: an identity scaled by 2 and then translated by (1, 0, 0) ends with arr[12] =
    // 2.
    changeHeldMatrix(args, [&](Mat4& matrix) { matrix.translate(number(args, 0), number(args, 1), number(args, 2)); });
    args.rval().setUndefined();
    return true;
}

bool rotate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 4) return zqJsFail(cx, "expecting 4 arguments, xyz axis and angle");
    if (!allNumbers(args)) return zqJsFail(cx, "expecting number arguments");
    changeHeldMatrix(args, [&](Mat4& matrix) {
        // The angle goes to cocos2d-x as it is and is in radians there, unlike the degrees of the
        // lights' rotation.
        matrix.rotate(cocos2d::Vec3(number(args, 0), number(args, 1), number(args, 2)), number(args, 3));
    });
    args.rval().setUndefined();
    return true;
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3) return zqJsFail(cx, "expecting 3 arguments, xyz scale");
    if (!allNumbers(args)) return zqJsFail(cx, "expecting number arguments");
    // Multiplied on the right as well, so a translation already in the matrix keeps its size.
    changeHeldMatrix(args, [&](Mat4& matrix) { matrix.scale(number(args, 0), number(args, 1), number(args, 2)); });
    args.rval().setUndefined();
    return true;
}

bool createOrthographic(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 6) return zqJsFail(cx, "expecting 6 argument - left, right, bottom, top, near, far");
    if (!allNumbers(args)) return zqJsFail(cx, "expecting number arguments");
    Mat4 matrix;
    // The script's argument order is cocos2d-x's own. For 0, 100, 0, 50, -1, 1 the x scale is 2 /
    // 100 = 0.02 and the y scale 2 / 50 = 0.04.
    Mat4::createOrthographicOffCenter(number(args, 0), number(args, 1), number(args, 2), number(args, 3),
                                      number(args, 4), number(args, 5), &matrix);
    return returnMatrix(cx, args, matrix);
}

bool createTranslation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3) return zqJsFail(cx, "expecting 3 arguments - x,y,z for position");
    if (!allNumbers(args)) return zqJsFail(cx, "expecting number arguments");
    Mat4 matrix;
    Mat4::createTranslation(number(args, 0), number(args, 1), number(args, 2), &matrix);
    return returnMatrix(cx, args, matrix);
}

bool createRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - Quaternion");
    if (!args[0].isObject()) return zqJsFail(cx, "expecting Quaternion argument");
    cocos2d::Quaternion rotation;
    // Returns at once, with no text added by this method, unlike the natives that read a Mat4 and
    // then report "Error processing arguments".
    if (!jsToQuaternion(cx, args[0], &rotation)) return false;
    Mat4 matrix;
    Mat4::createRotation(rotation, &matrix);
    return returnMatrix(cx, args, matrix);
}

bool createIdentity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    return returnMatrix(cx, args, Mat4::IDENTITY);
}

bool multiply(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2) {
        JS_ReportErrorASCII(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(args.length()), 2);
        return false;
    }
    if (!args[0].isObject() || !args[1].isObject()) return zqJsFail(cx, "expecting Mat4 arguments");
    // Both are converted, each reporting its own failure, before either result is used.
    Mat4 a, b;
    const bool readA = jsToMat4(cx, args[0], &a);
    const bool readB = jsToMat4(cx, args[1], &b);
    if (!readA || !readB) return zqJsFail(cx, "Error processing arguments");
    // The order counts: b acts on a point first, then a. With a moving x by 1 and b scaling by 2,
    // x = 1 becomes 3; with the two swapped it becomes 4.
    return returnMatrix(cx, args, a * b);
}

// transformPoint (w = 1) and transformVector (w = 0).
bool transform(JSContext* cx, const JS::CallArgs& args, bool point) {
    if (args.length() != 2) return zqJsFail(cx, "expecting 2 argument - Mat4 and Vec3");
    if (!args[0].isObject() || !args[1].isObject()) return zqJsFail(cx, "expecting Mat4 and Vec3 arguments");
    Mat4 matrix;
    cocos2d::Vec3 vector;
    if (!jsToMat4(cx, args[0], &matrix) || !jsToVec3(cx, args[1], &vector))
        return zqJsFail(cx, "Error processing arguments");
    // Works on the local copy, so the script's vector is untouched. Under a translation by (1, 0,
    // 0) the point (2, 0, 0) becomes (3, 0, 0), while the vector stays (2, 0, 0). The result is
    // not divided by w.
    if (point) matrix.transformPoint(&vector);
    else matrix.transformVector(&vector);
    args.rval().set(zqJsObjectOrNull(jsNewVec3(cx, vector)));
    return true;
}

bool transformPoint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return transform(cx, JS::CallArgsFromVp(argc, vp), true);
}

bool transformVector(JSContext* cx, unsigned argc, JS::Value* vp) {
    return transform(cx, JS::CallArgsFromVp(argc, vp), false);
}

bool inverse(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - Mat4");
    if (!args[0].isObject()) return zqJsFail(cx, "expecting Mat4 argument");
    Mat4 matrix;
    if (!jsToMat4(cx, args[0], &matrix)) return zqJsFail(cx, "Error processing arguments");
    // getInversed works on a copy. A matrix cocos2d-x cannot invert, such as one scaled by 0,
    // comes back unchanged and without an error.
    return returnMatrix(cx, args, matrix.getInversed());
}

}  // namespace

// Serves both new Mat4() and a plain Mat4() call; either gives an identity matrix, and arguments
// are not looked at.
bool zqJsMat4Constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject object(cx);
    if (args.isConstructing()) {
        object = JS_NewObjectForConstructor(cx, zqJsClass(ZQJsClassId::kMat4), args);
        // The slots are filled before the object reaches the script. cocos2d-x's default Mat4 is
        // the identity, which matches the branch below.
        if (object) jsSetMat4(object, Mat4());
    } else {
        object = jsNewMat4(cx, Mat4::IDENTITY);
    }
    if (!object) return false;
    args.rval().setObject(*object);
    return true;
}

// arr is an accessor, computed by getArr at each read and not stored on the object.
// JSPROP_PERMANENT keeps scripts from deleting or redefining it.
const JSPropertySpec kZQJsMat4Properties[] = {
    JS_PSGS("arr", getArr, zqJsIgnoreSet, JSPROP_PERMANENT),
    JS_PS_END,
};

// These change the receiver in place and return undefined, so calls cannot be chained.
const JSFunctionSpec kZQJsMat4Methods[] = {
    JS_FN("translate", translate, 3, kZQJsMemberFlags),
    JS_FN("rotate", rotate, 3, kZQJsMemberFlags),
    JS_FN("scale", scale, 3, kZQJsMemberFlags),
    JS_FS_END,
};

// Called on the class; those that give a matrix return a new one, in contrast to the methods
// above.
const JSFunctionSpec kZQJsMat4StaticMethods[] = {
    JS_FN("createOrthographic", createOrthographic, 6, kZQJsMemberFlags),
    JS_FN("createTranslation", createTranslation, 3, kZQJsMemberFlags),
    JS_FN("createRotation", createRotation, 1, kZQJsMemberFlags),
    JS_FN("createIdentity", createIdentity, 0, kZQJsMemberFlags),
    JS_FN("multiply", multiply, 2, kZQJsMemberFlags),
    JS_FN("transformPoint", transformPoint, 2, kZQJsMemberFlags),
    JS_FN("transformVector", transformVector, 2, kZQJsMemberFlags),
    JS_FN("inverse", inverse, 1, kZQJsMemberFlags),
    JS_FS_END,
};
