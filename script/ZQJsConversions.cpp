/*
 * Converts between script values and the engine's math and colour types, in both directions.
 * Vectors, boxes and rays are built by calling constructors kept by the script controller, while
 * colours are plain objects with channel properties. Matrices and quaternions are objects of
 * native classes that hold their numbers in reserved slots, so reading them back depends on the
 * class and on the slot order used when writing. Incoming vectors and quaternions are read by
 * property name, so any object with suitable properties will do; a matrix must be a real Mat4
 * object.
 */
#include "script/ZQJsConversions.h"

#include <cmath>

#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"

namespace {

constexpr const char* kQuaternionParseError = "[Quaternion] Error parsing arguments";

// Reads the named properties of an object by number reading.
bool readNumbers(JSContext* cx, JS::HandleObject object, const char* const* names, int count, double* out) {
    JS::RootedValue property(cx);
    for (int i = 0; i < count; ++i) {
        // Reading a property can run a script getter and fail. Entries before it are already
        // written by then, so callers read into a local array and fill their result after success.
        if (!JS_GetProperty(cx, object, names[i], &property)) return false;
        out[i] = zqJsNumber(property);
    }
    return true;
}

// The count takes the first names of x, y, z, w: 2 for Vec2, 3 for Vec3, 4 for a quaternion. A
// value that is not an object gives false without raising an exception, which leaves the error
// text to the caller.
bool readAxes(JSContext* cx, JS::HandleValue value, int count, double* out) {
    static const char* const kAxes[] = {"x", "y", "z", "w"};
    if (!value.isObject()) return false;
    JS::RootedObject object(cx, &value.toObject());
    return readNumbers(cx, object, kAxes, count, out);
}

// new <kept constructor>(args...), or null.
JSObject* construct(JSContext* cx, ZQJsConstructorKind kind, const JS::HandleValueArray& args) {
    ZQScriptController* host = ZQScriptController::getInstance();
    JSObject* constructor = host->getConstructor(kind);
    if (!constructor) return nullptr;
    // The constructor is rooted at once, since JS::Construct runs script code and may collect
    // garbage.
    JS::RootedValue callee(cx, JS::ObjectValue(*constructor));
    JS::RootedObject made(cx);
    if (!JS::Construct(cx, callee, args, &made)) {
        // The value cannot be made: the caller gets null and goes on.
        JS_ClearPendingException(cx);
        return nullptr;
    }
    return made;
}

// With only kZQJsNullY set, the vector (3, 8) is passed to its constructor as 3 and null.
JS::Value axisValue(float value, unsigned nullAxes, unsigned flag) {
    return (nullAxes & flag) ? JS::NullValue() : zqJsNumberValue(value);
}

// The channel can be listed and written by scripts but not deleted, since JSPROP_READONLY is not
// set.
bool defineChannel(JSContext* cx, JS::HandleObject object, const char* name, uint8_t value) {
    return JS_DefineProperty(cx, object, name, static_cast<int32_t>(value), JSPROP_ENUMERATE | JSPROP_PERMANENT);
}

JSObject* newColor(JSContext* cx, const uint8_t* channels, int count) {
    static const char* const kChannels[] = {"r", "g", "b", "a"};
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object) return nullptr;
    for (int i = 0; i < count; ++i) {
        if (defineChannel(cx, object, kChannels[i], channels[i])) continue;
        // Without alpha the colour is still a colour; without r, g or b it is none.
        if (i < 3) return nullptr;
        // The object is still returned, so the exception must be cleared; otherwise a successful
        // result would carry a pending error.
        JS_ClearPendingException(cx);
    }
    return object;
}

// Values of the classes that keep their numbers in their own slots, one number a slot.
bool readSlotNumbers(JSObject* object, ZQJsClassId id, float* numbers, uint32_t count) {
    // The class is tested before the slots are read, because slots of another class hold other
    // things.
    if (!zqJsIsInstance(object, id)) return false;
    for (uint32_t slot = 0; slot < count; ++slot) {
        const JS::Value number = JS::GetReservedSlot(object, slot);
        // A slot not holding a number rejects the whole object; numbers may be partly filled by
        // then.
        if (!number.isNumber()) return false;
        numbers[slot] = static_cast<float>(number.toNumber());
    }
    return true;
}

void writeSlotNumbers(JSObject* object, const float* numbers, uint32_t count) {
    // The caller must pass an object with at least `count` reserved slots. The doubles are
    // canonicalized because an arbitrary NaN bit pattern could be taken for a different kind of JS
    // value.
    for (uint32_t slot = 0; slot < count; ++slot)
        JS::SetReservedSlot(object, slot, JS::CanonicalizedDoubleValue(numbers[slot]));
}

}  // namespace

bool jsToVec2(JSContext* cx, JS::HandleValue value, cocos2d::Vec2* out) {
    // The local array keeps `out` untouched when reading fails.
    double axes[2];
    if (!readAxes(cx, value, 2, axes)) return false;
    *out = cocos2d::Vec2(static_cast<float>(axes[0]), static_cast<float>(axes[1]));
    return true;
}

bool jsToVec3(JSContext* cx, JS::HandleValue value, cocos2d::Vec3* out) {
    double axes[3];
    if (!readAxes(cx, value, 3, axes)) return false;
    *out = cocos2d::Vec3(static_cast<float>(axes[0]), static_cast<float>(axes[1]), static_cast<float>(axes[2]));
    return true;
}

bool jsToQuaternion(JSContext* cx, JS::HandleValue value, cocos2d::Quaternion* out) {
    double parts[4];
    if (!readAxes(cx, value, 4, parts)) return zqJsFail(cx, kQuaternionParseError);
    // A NaN part is rejected with the parse error, whereas jsToVec2 and jsToVec3 let NaN through.
    for (double part : parts)
        if (std::isnan(part)) return zqJsFail(cx, kQuaternionParseError);
    *out = cocos2d::Quaternion(static_cast<float>(parts[0]), static_cast<float>(parts[1]),
                               static_cast<float>(parts[2]), static_cast<float>(parts[3]));
    return true;
}

bool jsToMat4(JSContext* cx, JS::HandleValue value, cocos2d::Mat4* out) {
    if (!value.isObject() || !jsMat4Of(&value.toObject(), out)) return zqJsFail(cx, "input is not Mat4");
    return true;
}

JSObject* jsNewVec2(JSContext* cx, const cocos2d::Vec2& vector, unsigned nullAxes) {
    JS::RootedValueArray<2> args(cx);
    args[0].set(axisValue(vector.x, nullAxes, kZQJsNullX));
    args[1].set(axisValue(vector.y, nullAxes, kZQJsNullY));
    return construct(cx, ZQJsConstructorKind::kVec2, args);
}

JSObject* jsNewVec3(JSContext* cx, const cocos2d::Vec3& vector, unsigned nullAxes) {
    JS::RootedValueArray<3> args(cx);
    args[0].set(axisValue(vector.x, nullAxes, kZQJsNullX));
    args[1].set(axisValue(vector.y, nullAxes, kZQJsNullY));
    args[2].set(axisValue(vector.z, nullAxes, kZQJsNullZ));
    return construct(cx, ZQJsConstructorKind::kVec3, args);
}

// The corners are made first and held in the rooted array while the next allocation runs. A corner
// that cannot be made is passed to the constructor as null.
JSObject* jsNewAABB(JSContext* cx, const cocos2d::AABB& box) {
    JS::RootedValueArray<2> args(cx);
    args[0].set(zqJsObjectOrNull(jsNewVec3(cx, box._min)));
    args[1].set(zqJsObjectOrNull(jsNewVec3(cx, box._max)));
    return construct(cx, ZQJsConstructorKind::kAABB, args);
}

JSObject* jsNewOBB(JSContext* cx, const cocos2d::OBB& box) {
    JS::RootedValueArray<5> args(cx);
    // This order is the argument order the kept OBB constructor receives: centre, three axes,
    // extents.
    const cocos2d::Vec3 parts[5] = {box._center, box._xAxis, box._yAxis, box._zAxis, box._extents};
    for (int i = 0; i < 5; ++i) args[i].set(zqJsObjectOrNull(jsNewVec3(cx, parts[i])));
    return construct(cx, ZQJsConstructorKind::kOBB, args);
}

JSObject* jsNewRay(JSContext* cx, const cocos2d::Ray& ray) {
    JS::RootedValueArray<2> args(cx);
    args[0].set(zqJsObjectOrNull(jsNewVec3(cx, ray._origin)));
    args[1].set(zqJsObjectOrNull(jsNewVec3(cx, ray._direction)));
    return construct(cx, ZQJsConstructorKind::kRay, args);
}

JSObject* jsNewColor3B(JSContext* cx, const cocos2d::Color3B& color) {
    const uint8_t channels[3] = {color.r, color.g, color.b};
    return newColor(cx, channels, 3);
}

JSObject* jsNewColor4B(JSContext* cx, const cocos2d::Color4B& color) {
    const uint8_t channels[4] = {color.r, color.g, color.b, color.a};
    return newColor(cx, channels, 4);
}

JSObject* jsNewMat4(JSContext* cx, const cocos2d::Mat4& matrix) {
    JSObject* object = zqJsNewObject(cx, ZQJsClassId::kMat4, nullptr);
    if (object) jsSetMat4(object, matrix);
    return object;
}

JSObject* jsNewQuaternion(JSContext* cx, const cocos2d::Quaternion& quaternion) {
    JSObject* object = zqJsNewObject(cx, ZQJsClassId::kQuaternion, nullptr);
    if (object) jsSetQuaternion(object, quaternion);
    return object;
}

bool jsMat4Of(JSObject* object, cocos2d::Mat4* out) {
    float numbers[kZQJsMat4Slots];
    // Slots are read in the order in which jsSetMat4 writes matrix.m, so a matrix survives the
    // round trip unchanged.
    if (!readSlotNumbers(object, ZQJsClassId::kMat4, numbers, kZQJsMat4Slots)) return false;
    *out = cocos2d::Mat4(numbers);
    return true;
}

void jsSetMat4(JSObject* object, const cocos2d::Mat4& matrix) { writeSlotNumbers(object, matrix.m, kZQJsMat4Slots); }

bool jsQuaternionOf(JSObject* object, cocos2d::Quaternion* out) {
    float parts[kZQJsQuaternionSlots];
    if (!readSlotNumbers(object, ZQJsClassId::kQuaternion, parts, kZQJsQuaternionSlots)) return false;
    *out = cocos2d::Quaternion(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

void jsSetQuaternion(JSObject* object, const cocos2d::Quaternion& quaternion) {
    // The x, y, z, w order must match the one jsQuaternionOf reads, or the parts would change
    // places.
    const float parts[kZQJsQuaternionSlots] = {quaternion.x, quaternion.y, quaternion.z, quaternion.w};
    writeSlotNumbers(object, parts, kZQJsQuaternionSlots);
}
