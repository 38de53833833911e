#pragma once

// The conventions every native of the script API follows: check the argument count, then
// the argument kinds, then the receiver ("null reference"), then work; fail by reporting a
// fixed English text. Heavy: include it only from .cpp files.
#include <cstdint>
#include <string>

#include "script/ZQJsEngine.h"

// Methods and static methods of every class are enumerable and permanent.
constexpr unsigned kZQJsMemberFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// A native that gives no result leaves undefined, not whatever the slot held.
inline bool zqJsNoResult(const JS::CallArgs& args) {
    args.rval().setUndefined();
    return true;
}
// The setter of a property whose assignments are ignored.
bool zqJsIgnoreSet(JSContext* cx, unsigned argc, JS::Value* vp);

// Reports the text (never used as a format) and fails the native.
bool zqJsFail(JSContext* cx, const char* text);
// The text every native that needs its runtime object reports without one.
constexpr const char* kZQJsNullReference = "null reference";

// Number reading, the one rule for every unchecked read: a double as itself, an int32 as
// itself, true 1, false, null and undefined 0, any other value (string, object, symbol) 0.
double zqJsNumber(const JS::Value& value);
// Number writing: an integral value in the int32 range, other than -0, as an int32; any
// other value as a double. A NaN of any bit pattern becomes the engine's one NaN: the
// engine keeps its other values in the bits of NaNs, so a NaN from a game's data (a float
// of all ones, say) would otherwise read as a pointer.
JS::Value zqJsNumberValue(double number);
// A script number as an int32 without undefined behaviour: NaN gives 0, values beyond the
// range the nearest end, anything else its integral part.
int32_t zqJsSaturatingInt(double number);

// Script strings cross to bytes one character per byte (the low 8 bits of each).
std::string zqJsBytes(JSContext* cx, JSString* string);
// Any value as bytes through the engine's string conversion; false (with the engine's
// exception pending) when the conversion fails.
bool zqJsToBytes(JSContext* cx, JS::HandleValue value, std::string* bytes);
// Bytes to a script string, one character per byte; null when it cannot be made.
JSString* zqJsNewString(JSContext* cx, const std::string& bytes);

// The private pointer of `this` when it is an object of a class holding `kind`; null for
// any other receiver (no object, another class, an object whose owner is gone).
template <class T>
T* zqJsThis(const JS::CallArgs& args, ZQJsPrivateKind kind) {
    return args.thisv().isObject() ? zqJsPrivate<T>(&args.thisv().toObject(), kind) : nullptr;
}

// A fresh object of the class with the prototype its registration kept, whose private
// pointer is `pointer`; null when it cannot be made.
JSObject* zqJsNewObject(JSContext* cx, ZQJsClassId id, void* pointer);
// A new array of the values, or null.
JSObject* zqJsNewArray(JSContext* cx, const JS::HandleValueArray& values);
// The object's value or null, as a script value.
inline JS::Value zqJsObjectOrNull(JSObject* object) {
    return object ? JS::ObjectValue(*object) : JS::NullValue();
}
