#pragma once

// The engine side of the script host, for the script layer's own sources: the JSAPI and
// the class records. Heavy: include it only from .cpp files.
#include <jsapi.h>
#include <js/Array.h>
#include <js/CallAndConstruct.h>
#include <js/CharacterEncoding.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/ValueArray.h>

#include "scene3d/ZQJsClassId.h"

// What the private pointer (reserved slot 0) of an object of a class holds. Natives read a
// private pointer only from objects whose class holds the kind they expect, so that an
// object of another class (handed over with Function.prototype.call, say) is never
// taken for theirs.
enum class ZQJsPrivateKind {
    kNone,         // nothing: static classes and value classes without a native value
    kComponent,    // ZQComponent*
    kModel,        // a weak reference to a model, owned by the object
    kMat4,         // no pointer: a matrix's sixteen numbers in the object's own slots
    kQuaternion,   // no pointer: a rotation's x, y, z and w in the object's own four slots
    kEntity,       // ZQEntityCc*
    kScene,        // ZQScreenScene3D*
    kScenePath,    // the "Scene" object whose scene's level path it names (an object)
    kPhysicsWorld, // ZQDiscreteDynamicsWorld*
    kUiScreen,     // ZQPScreenUi*
    kButton,       // ZQPObjectButton*
    kImage,        // ZQPObjectImage*
    kLabel,        // ZQPObjectText*
    kNode,         // cocos2d::Node*
    kAnimation,    // a weak reference to a ZQPAnimationObject, owned by the object
    kLevelSector,  // a level-section key (a number)
};

// The slots of a "Quaternion" object: its rotation's x, y, z and w.
constexpr uint32_t kZQJsQuaternionSlots = 4;
// The slots of a "Mat4" object: its matrix's numbers, column by column.
constexpr uint32_t kZQJsMat4Slots = 16;

const JSClass* zqJsClass(ZQJsClassId id);
// The prototype the class's registration kept; null before registration.
JSObject* zqJsPrototype(ZQJsClassId id);
ZQJsPrivateKind zqJsPrivateKind(ZQJsClassId id);
const char* zqJsClassName(ZQJsClassId id);
// Whether the object is of one of the 40 classes, and which.
bool zqJsClassOf(JSObject* object, ZQJsClassId* id);
bool zqJsIsInstance(JSObject* object, ZQJsClassId id);

// The private pointer of an object whose class holds `kind`; null for any other object.
void* zqJsPrivateOf(JSObject* object, ZQJsPrivateKind kind);
template <class T>
T* zqJsPrivate(JSObject* object, ZQJsPrivateKind kind) {
    return static_cast<T*>(zqJsPrivateOf(object, kind));
}
void zqJsSetPrivate(JSObject* object, void* pointer);

// Registers the 40 classes on the global object, in their order; false when one fails.
bool zqJsRegisterClasses(JSContext* cx, JS::HandleObject global);
// Forgets the kept prototypes (the host is ending).
void zqJsForgetPrototypes();
