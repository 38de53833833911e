#pragma once

// The conversions between the engine's value types and script values that natives share.
// None of them scales units. Heavy: include it only from .cpp files.
#include <cstdint>

#include "engine/math/AABB.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/OBB.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "script/ZQJsEngine.h"

// Any object with x and y (x, y and z) will do, read by number reading (a missing one
// reads 0). Not an object: false, nothing reported. A failing read (a throwing getter):
// false, with its exception pending.
bool jsToVec2(JSContext* cx, JS::HandleValue value, cocos2d::Vec2* out);
bool jsToVec3(JSContext* cx, JS::HandleValue value, cocos2d::Vec3* out);
// Any object with x, y, z and w; not an object, a failing read or a NaN component reports
// "[Quaternion] Error parsing arguments".
bool jsToQuaternion(JSContext* cx, JS::HandleValue value, cocos2d::Quaternion* out);
// Only a "Mat4" object; anything else reports "input is not Mat4".
bool jsToMat4(JSContext* cx, JS::HandleValue value, cocos2d::Mat4* out);

// Flags of coordinates written as null instead of their number.
enum ZQJsNullAxes : unsigned { kZQJsNoNullAxis = 0, kZQJsNullX = 1, kZQJsNullY = 2, kZQJsNullZ = 4 };

// New values through the constructors the start-up scripts define; null when a value
// cannot be made (the constructor was never kept, or it failed).
JSObject* jsNewVec2(JSContext* cx, const cocos2d::Vec2& vector, unsigned nullAxes = kZQJsNoNullAxis);
JSObject* jsNewVec3(JSContext* cx, const cocos2d::Vec3& vector, unsigned nullAxes = kZQJsNoNullAxis);
JSObject* jsNewAABB(JSContext* cx, const cocos2d::AABB& box);
JSObject* jsNewOBB(JSContext* cx, const cocos2d::OBB& box);
JSObject* jsNewRay(JSContext* cx, const cocos2d::Ray& ray);
// Plain objects {r, g, b} and {r, g, b, a} of integers 0 to 255.
JSObject* jsNewColor3B(JSContext* cx, const cocos2d::Color3B& color);
JSObject* jsNewColor4B(JSContext* cx, const cocos2d::Color4B& color);
// Objects of the classes "Mat4" and "Quaternion" holding a copy of the value.
JSObject* jsNewMat4(JSContext* cx, const cocos2d::Mat4& matrix);
JSObject* jsNewQuaternion(JSContext* cx, const cocos2d::Quaternion& quaternion);
// The matrix an object of the class "Mat4" holds; false for any other object.
bool jsMat4Of(JSObject* object, cocos2d::Mat4* out);
// Sets the matrix an object of the class "Mat4" holds.
void jsSetMat4(JSObject* object, const cocos2d::Mat4& matrix);
// The rotation an object of the class "Quaternion" holds; false for any other object.
bool jsQuaternionOf(JSObject* object, cocos2d::Quaternion* out);
// Sets the rotation an object of the class "Quaternion" holds.
void jsSetQuaternion(JSObject* object, const cocos2d::Quaternion& quaternion);
