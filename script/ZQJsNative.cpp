/*
 * Carries values between C++ and the script engine for the natives: numbers, byte strings, objects
 * and arrays. Reading a number never fails, while making a string, object or array can return
 * null, which callers must check.
 */
#include "script/ZQJsNative.h"

#include <cmath>
#include <limits>

#include "common/ZQTruncateToInt.h"

bool zqJsFail(JSContext* cx, const char* text) {
    JS_ReportErrorASCII(cx, "%s", text);
    return false;
}

bool zqJsIgnoreSet(JSContext*, unsigned argc, JS::Value* vp) { return zqJsNoResult(JS::CallArgsFromVp(argc, vp)); }

double zqJsNumber(const JS::Value& value) {
    if (value.isDouble()) return value.toDouble();
    if (value.isInt32()) return value.toInt32();
    if (value.isBoolean()) return value.toBoolean() ? 1.0 : 0.0;
    return 0.0;
}

JS::Value zqJsNumberValue(double number) {
    // NaN fails the first comparison and infinity the range test below, so both stay doubles. 3.0
    // becomes the int32 3; -0.0 stays a double because an int32 has no negative zero.
    const bool integral = number == std::trunc(number) && !(number == 0.0 && std::signbit(number));
    if (integral && number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
        return JS::Int32Value(static_cast<int32_t>(number));
    return JS::CanonicalizedDoubleValue(number);
}

int32_t zqJsSaturatingInt(double number) { return zqTruncateToInt(number); }

std::string zqJsBytes(JSContext* cx, JSString* string) {
    if (!string) return std::string();
    JS::RootedString rooted(cx, string);
    JS::UniqueChars bytes = JS_EncodeStringToLatin1(cx, rooted);
    // The length comes from the string, so embedded zero bytes survive. A failed encoding gives an
    // empty string.
    return bytes ? std::string(bytes.get(), JS_GetStringLength(rooted)) : std::string();
}

bool zqJsToBytes(JSContext* cx, JS::HandleValue value, std::string* bytes) {
    JS::RootedString string(cx, value.isString() ? value.toString() : JS::ToString(cx, value));
    if (!string) return false;
    *bytes = zqJsBytes(cx, string);
    return true;
}

JSString* zqJsNewString(JSContext* cx, const std::string& bytes) {
    return JS_NewStringCopyN(cx, bytes.data(), bytes.size());
}

JSObject* zqJsNewObject(JSContext* cx, ZQJsClassId id, void* pointer) {
    // Rooted because creating the object can start a garbage collection.
    JS::RootedObject prototype(cx, zqJsPrototype(id));
    JSObject* object = JS_NewObjectWithGivenProto(cx, zqJsClass(id), prototype);
    if (object) zqJsSetPrivate(object, pointer);
    return object;
}

JSObject* zqJsNewArray(JSContext* cx, const JS::HandleValueArray& values) {
    return JS::NewArrayObject(cx, values);
}
