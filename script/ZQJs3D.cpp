/*
 * Argument checks, result makers and small conversions shared by the natives of the 3D script
 * classes. Natives check the arguments first and read them afterwards, since the readers here do
 * not test counts or types themselves. The bool results follow the engine's convention for
 * natives, where false means the call failed.
 */
#include "script/ZQJs3D.h"

#include <cmath>

#include "scene3d/ZQNodeTransform.h"
#include "script/ZQScriptController.h"

ZQEntityCc* zqJsPlacedEntityOf(const JS::Value& value) {
    if (!value.isObject() || !zqJsIsInstance(&value.toObject(), ZQJsClassId::kEntity)) return nullptr;
    return zqJsEntityOf(value);
}

bool zqJsCheckArguments(JSContext* cx, const JS::CallArgs& args, unsigned count, const char* countText,
                        ZQJsKindTest kind, const char* kindText) {
    // The count must match exactly, so surplus arguments fail as well as missing ones.
    if (args.length() != count) return zqJsFail(cx, countText);
    // A null kind ends the loop before its first pass, leaving only the count checked.
    for (unsigned i = 0; kind && i < count; ++i)
        if (!(args[i].get().*kind)()) return zqJsFail(cx, kindText);
    return true;
}

// The count must not exceed args.length(), as nothing here guards the index.
bool zqJsNumbers(const JS::CallArgs& args, unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        if (!args[i].isNumber()) return false;
    return true;
}

// The three arguments must exist and be numbers. Scaling comes before narrowing, so rounding to
// float happens once: 2.5 with factor 50 gives 125.
cocos2d::Vec3 zqJsVec3Args(const JS::CallArgs& args, unsigned first, double factor) {
    return cocos2d::Vec3(static_cast<float>(args[first].toNumber() * factor),
                         static_cast<float>(args[first + 1].toNumber() * factor),
                         static_cast<float>(args[first + 2].toNumber() * factor));
}

bool zqJsFailAfterReader(JSContext* cx, const char* text) {
    // The earlier error has to be logged and cleared before the new one is raised; without a host
    // it is dropped unlogged.
    if (JS_IsExceptionPending(cx)) {
        if (ZQScriptController* host = ZQScriptController::current()) host->reportPendingException();
        JS_ClearPendingException(cx);
    }
    return zqJsFail(cx, text);
}

bool zqJsReturnString(JSContext* cx, const JS::CallArgs& args, const std::string& bytes) {
    JSString* string = zqJsNewString(cx, bytes);
    if (!string) return false;
    args.rval().setString(string);
    return true;
}

bool zqJsReturnArray(JSContext* cx, const JS::CallArgs& args, const JS::HandleValueArray& values) {
    JSObject* array = zqJsNewArray(cx, values);
    if (!array) return false;
    args.rval().setObject(*array);
    return true;
}

JSObject* zqJsNewPair(JSContext* cx, const char* firstName, JS::HandleValue first, const char* secondName,
                      JS::HandleValue second) {
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object) return nullptr;
    // Scripts can list and overwrite these properties but not delete them.
    constexpr unsigned kFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    if (!JS_DefineProperty(cx, object, firstName, first, kFlags) ||
        !JS_DefineProperty(cx, object, secondName, second, kFlags))
        return nullptr;
    return object;
}

// A level section's object keeps its key as a number in the private slot, never a pointer:
// a section can go at any step, and a key outlives it harmlessly.
JSObject* zqJsNewLevelSector(JSContext* cx, int key) {
    JS::RootedObject prototype(cx, zqJsPrototype(ZQJsClassId::kLevelSector));
    JSObject* object = JS_NewObjectWithGivenProto(cx, zqJsClass(ZQJsClassId::kLevelSector), prototype);
    if (object) JS::SetReservedSlot(object, 0, JS::Int32Value(key));
    return object;
}

bool zqJsLevelSectorKey(const JS::Value& value, int* key) {
    if (!value.isObject() || !zqJsIsInstance(&value.toObject(), ZQJsClassId::kLevelSector)) return false;
    // A slot that holds no integer reads as key 0, meaning no section, and still returns true.
    // When the result is false, the key is left untouched.
    const JS::Value slot = JS::GetReservedSlot(&value.toObject(), 0);
    *key = slot.isInt32() ? slot.toInt32() : 0;
    return true;
}

void zqJsReparentKeepingWorld(cocos2d::Node* child, cocos2d::Node* parent) { reparentKeepingWorld(child, parent); }

double zqJsWrapAngle(double degrees) {
    // fmod keeps the sign and drops all full turns at once: 800 leaves 80 and gives -280, while
    // 720 leaves 0 and gives -360. NaN fails both comparisons and is returned as it came.
    if (degrees > 360.0) return std::fmod(degrees, 360.0) - 360.0;
    if (degrees < -360.0) return std::fmod(degrees, 360.0) + 360.0;
    return degrees;
}
