#pragma once

// What the script classes of the 3D scene share: their receivers, the script objects of
// entities, the scale between script units and scene units, and the short forms of
// results. Heavy: include it only from .cpp files.
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "scene3d/ZQEntityCc.h"
#include "script/ZQJsConversions.h"
#include "script/ZQJsNative.h"

class ZQScreenScene3D;

// Scripts measure positions in units of 50 scene units.
constexpr double kZQJsSceneUnitsPerUnit = 50.0;

// The entity's own script object (the one it holds), or null: scripts compare these and
// keep properties on them. Entities of the kinds that hold none give null.
inline JSObject* zqJsEntityObject(const ZQEntityCc* entity) { return entity ? entity->getJsObject() : nullptr; }
inline JS::Value zqJsEntityValue(const ZQEntityCc* entity) { return zqJsObjectOrNull(zqJsEntityObject(entity)); }

// The entity behind an object of one of the entity classes ("Entity", "Camera", "Linker",
// the lights), whichever; null for anything else or for an entity that is gone.
inline ZQEntityCc* zqJsEntityOf(const JS::Value& value) {
    return value.isObject() ? zqJsPrivate<ZQEntityCc>(&value.toObject(), ZQJsPrivateKind::kEntity) : nullptr;
}

// The "Entity" objects' entity only (a placed asset); null for objects of other classes.
ZQEntityCc* zqJsPlacedEntityOf(const JS::Value& value);

// The checks most natives run first: exactly `count` arguments, then each of them of the
// kind (when one is given); false after reporting the text of the first that fails.
using ZQJsKindTest = bool (JS::Value::*)() const;
bool zqJsCheckArguments(JSContext* cx, const JS::CallArgs& args, unsigned count, const char* countText,
                        ZQJsKindTest kind = nullptr, const char* kindText = nullptr);
// The receiver, or null after reporting "null reference".
template <class T>
T* zqJsReceiver(JSContext* cx, T* receiver) {
    if (!receiver) zqJsFail(cx, kZQJsNullReference);
    return receiver;
}

// Whether the first `count` arguments are numbers.
bool zqJsNumbers(const JS::CallArgs& args, unsigned count);
// Arguments as floats, as the natives narrow them.
inline float zqJsFloat(const JS::Value& value) { return static_cast<float>(value.toNumber()); }
// Three number arguments from `first`, times `factor` in double precision, as floats.
cocos2d::Vec3 zqJsVec3Args(const JS::CallArgs& args, unsigned first, double factor = 1.0);

// After a value reader reported its own text: logs that text (as the host logs any
// error), then reports this one and fails.
bool zqJsFailAfterReader(JSContext* cx, const char* text);

// Results.
inline bool zqJsReturnTrue(const JS::CallArgs& args) {
    args.rval().setBoolean(true);
    return true;
}
inline bool zqJsReturnBool(const JS::CallArgs& args, bool value) {
    args.rval().setBoolean(value);
    return true;
}
inline bool zqJsReturnNumber(const JS::CallArgs& args, double value) {
    args.rval().set(zqJsNumberValue(value));
    return true;
}
inline bool zqJsReturnObject(const JS::CallArgs& args, JSObject* object) {
    args.rval().set(zqJsObjectOrNull(object));
    return true;
}
bool zqJsReturnString(JSContext* cx, const JS::CallArgs& args, const std::string& bytes);
inline bool zqJsReturnVec3(JSContext* cx, const JS::CallArgs& args, const cocos2d::Vec3& vector) {
    return zqJsReturnObject(args, jsNewVec3(cx, vector));
}
inline bool zqJsReturnVec2(JSContext* cx, const JS::CallArgs& args, const cocos2d::Vec2& vector) {
    return zqJsReturnObject(args, jsNewVec2(cx, vector));
}
inline bool zqJsReturnQuaternion(JSContext* cx, const JS::CallArgs& args, const cocos2d::Quaternion& rotation) {
    return zqJsReturnObject(args, jsNewQuaternion(cx, rotation));
}
// A new array of the values; fails only when the engine cannot make it.
bool zqJsReturnArray(JSContext* cx, const JS::CallArgs& args, const JS::HandleValueArray& values);

// A new plain object with the two values as enumerable, permanent properties; null when
// it cannot be made.
JSObject* zqJsNewPair(JSContext* cx, const char* firstName, JS::HandleValue first, const char* secondName,
                      JS::HandleValue second);

// A new "LevelSector" object naming the level section of that key (0: none).
JSObject* zqJsNewLevelSector(JSContext* cx, int key);
// The key of a "LevelSector" object; false for any other value.
bool zqJsLevelSectorKey(const JS::Value& value, int* key);

// A new "ScenePath" object for the scene of that "Scene" object. It names the path
// through the scene's object, so that it names none once the scene is gone.
JSObject* zqJsNewScenePath(JSContext* cx, JS::HandleObject sceneObject);

// Re-parents `child` under `parent` keeping where it is in the world: local = inverse of
// the parent's world matrix times the child's; the decomposed parts are set on the node.
void zqJsReparentKeepingWorld(cocos2d::Node* child, cocos2d::Node* parent);

// Angles of entity rotations above 360 or below -360 wrap into the turn before, computed
// in double precision: 370 gives -350, -370 gives 350; 360 and -360 stay.
double zqJsWrapAngle(double degrees);
