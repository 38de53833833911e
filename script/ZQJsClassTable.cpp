/*
 * Defines every script class in one table and registers them on a global object. Each row joins an
 * engine class record with the kind of value its objects keep, a constructor and its member lists;
 * registration walks the rows, creates each class and keeps its prototype in a root. Later lookups
 * go both ways: an id indexes the table, and an object is traced back to its row by the address of
 * its record. Model and animation objects also own a reference, which a finalizer gives back.
 * Registration has to run before prototypes can be asked for, and forgetting them makes the lookup
 * answer null again.
 */
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "game2d/ZQPAnimationObject.h"
#include "model/ZQModel.h"
#include "scene3d/ZQJsRoot.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsReferenceStore.h"

namespace {

// Objects of these classes own the reference their private pointer names, and give it back
// when the engine collects them.
void finalizeModelReference(JS::GCContext*, JSObject* object) {
    // Runs during collection, when other script objects may already be gone, so it must touch
    // nothing but this object's own slot. An object a script made through the bare constructor has
    // an undefined slot, and the pointer passed on is then null.
    ZQJsReferenceStore<ZQModel>::give(JS::GetMaybePtrFromReservedSlot<std::weak_ptr<ZQModel>>(object, 0));
}
void finalizeAnimationReference(JS::GCContext*, JSObject* object) {
    // The slot holds an untyped address, so the type named here has to be the one that was stored.
    // An animation object with the model finalizer would go to the wrong store.
    ZQJsReferenceStore<ZQPAnimationObject>::give(
        JS::GetMaybePtrFromReservedSlot<std::weak_ptr<ZQPAnimationObject>>(object, 0));
}

// The finalizer is the seventh hook in JSClassOps. With no trace hook, the engine does not follow
// what a private pointer leads to, so script objects held behind one need roots of their own.
constexpr JSClassOps opsWithFinalizer(JSFinalizeOp finalize) {
    return JSClassOps{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalize, nullptr, nullptr, nullptr};
}
// Objects of these classes end without any call, so a pointer in their slot is borrowed and
// something else has to own what it names.
constexpr JSClassOps kPlainOps = opsWithFinalizer(nullptr);
constexpr JSClassOps kModelReferenceOps = opsWithFinalizer(finalizeModelReference);
constexpr JSClassOps kAnimationReferenceOps = opsWithFinalizer(finalizeAnimationReference);

constexpr uint32_t kPlainFlags = JSCLASS_HAS_RESERVED_SLOTS(1);
// Foreground finalizing makes the engine run the finalizer on its main thread instead of a
// background one, so giving a reference back does not race with script code that takes one.
constexpr uint32_t kOwningFlags = JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE;

const JSFunctionSpec kNoFunctions[] = {JS_FS_END};
const JSPropertySpec kNoProperties[] = {JS_PS_END};

// The record sits inside the row by value, and its address is the identity of the class: objects
// point at it for as long as they live. Rows must therefore stay where they are, and a copied row
// would be a different class to the engine.
struct ClassRow {
    ZQJsClassId id;
    JSClass record;
    ZQJsPrivateKind kind;
    JSNative constructor;  // null: the constructor makes a bare object of the class
    const JSPropertySpec* properties;
    const JSFunctionSpec* methods;
    const JSFunctionSpec* staticMethods;
};

constexpr JSClass plain(const char* name) { return JSClass{name, kPlainFlags, &kPlainOps, nullptr, nullptr, nullptr}; }
constexpr JSClass owning(const char* name, const JSClassOps* ops) { return JSClass{name, kOwningFlags, ops, nullptr, nullptr, nullptr}; }
// A value kept in the object's own slots (a rotation, a matrix): nothing beside the engine's
// heap to free, so the many a script makes each frame die young with the rest of its garbage.
constexpr JSClass valueIn(const char* name, uint32_t slots) {
    // These objects may have several slots, and slot 0 holds one of the value's numbers instead of
    // a pointer. That is why zqJsPrivateOf refuses their kinds.
    return JSClass{name, JSCLASS_HAS_RESERVED_SLOTS(slots), &kPlainOps, nullptr, nullptr, nullptr};
}

using K = ZQJsPrivateKind;
using C = ZQJsClassId;

// In registration order. Every class's record, constructor and prototype exist from the
// start, before any script runs.
const ClassRow kClasses[kZQJsClassCount] = {
    {C::kComponent, plain("Component"), K::kComponent, nullptr, kNoProperties, kZQJsComponentMethods, kNoFunctions},
    {C::kEntity, plain("Entity"), K::kEntity, nullptr, kNoProperties, kZQJsEntityMethods, kNoFunctions},
    {C::kScene, plain("Scene"), K::kScene, nullptr, kNoProperties, kZQJsSceneMethods, kNoFunctions},
    {C::kComponentScript, plain("ComponentScript"), K::kComponent, zqJsComponentScriptConstructor, kNoProperties,
     kZQJsComponentScriptMethods, kNoFunctions},
    {C::kMat4, valueIn("Mat4", kZQJsMat4Slots), K::kMat4, zqJsMat4Constructor, kZQJsMat4Properties, kZQJsMat4Methods,
     kZQJsMat4StaticMethods},
    {C::kQuaternion, valueIn("Quaternion", kZQJsQuaternionSlots), K::kQuaternion, zqJsQuaternionConstructor,
     kZQJsQuaternionProperties, kZQJsQuaternionMethods, kZQJsQuaternionStaticMethods},
    {C::kComponentPhysics3D, plain("ComponentPhysics3D"), K::kComponent, nullptr, kNoProperties,
     kZQJsComponentPhysics3DMethods, kNoFunctions},
    {C::kModel3D, plain("Model3D"), K::kComponent, nullptr, kNoProperties, kZQJsModel3DMethods, kNoFunctions},
    {C::kComponentLabel, plain("ComponentLabel"), K::kComponent, nullptr, kNoProperties, kZQJsComponentLabelMethods,
     kNoFunctions},
    {C::kComponentTrail, plain("ComponentTrail"), K::kComponent, nullptr, kNoProperties, kZQJsComponentTrailMethods,
     kNoFunctions},
    {C::kComponentCollision, plain("ComponentCollision"), K::kComponent, nullptr, kNoProperties,
     kZQJsComponentCollisionMethods, kNoFunctions},
    {C::kNode, plain("Node"), K::kNode, nullptr, kNoProperties, kZQJsNodeMethods, kNoFunctions},
    {C::kCamera, plain("Camera"), K::kEntity, nullptr, kNoProperties, kZQJsCameraMethods, kNoFunctions},
    {C::kScenePath, plain("ScenePath"), K::kScenePath, nullptr, kNoProperties, kZQJsScenePathMethods, kNoFunctions},
    {C::kAnimation, owning("Animation", &kAnimationReferenceOps), K::kAnimation, zqJsAnimationConstructor,
     kNoProperties, kZQJsAnimationMethods, kNoFunctions},
    {C::kAnimationModel, owning("AnimationModel", &kModelReferenceOps), K::kModel, nullptr, kNoProperties,
     kNoFunctions, kNoFunctions},
    {C::kSystem, plain("System"), K::kNone, nullptr, kNoProperties, kNoFunctions, kZQJsSystemStaticMethods},
    {C::kAds, plain("Ads"), K::kNone, nullptr, kNoProperties, kNoFunctions, kZQJsAdsStaticMethods},
    {C::kButton, plain("Button"), K::kButton, nullptr, kZQJsButtonProperties, kZQJsButtonMethods, kNoFunctions},
    {C::kImage, plain("Image"), K::kImage, nullptr, kNoProperties, kZQJsImageMethods, kNoFunctions},
    {C::kUi, plain("Ui"), K::kUiScreen, nullptr, kNoProperties, kZQJsUiMethods, kNoFunctions},
    {C::kLinker, plain("Linker"), K::kEntity, nullptr, kNoProperties, kZQJsLinkerMethods, kZQJsLinkerStaticMethods},
    {C::kPhysicsWorld, plain("Physics World"), K::kPhysicsWorld, nullptr, kNoProperties, kZQJsPhysicsWorldMethods,
     kNoFunctions},
    {C::kMeshModel, owning("Mesh Model", &kModelReferenceOps), K::kModel, nullptr, kNoProperties, kNoFunctions,
     kNoFunctions},
    {C::kAnimationComponent, plain("AnimationComponent"), K::kComponent, nullptr, kNoProperties,
     kZQJsAnimationComponentMethods, kNoFunctions},
    {C::kAssetModel, owning("Asset Model", &kModelReferenceOps), K::kModel, nullptr, kNoProperties,
     kZQJsAssetModelMethods, kNoFunctions},
    {C::kLabel, plain("Label"), K::kLabel, nullptr, kNoProperties, kZQJsLabelMethods, kNoFunctions},
    {C::kSun, plain("Sun"), K::kEntity, nullptr, kNoProperties, kZQJsSunMethods, kNoFunctions},
    {C::kPointLight, plain("Point Light"), K::kEntity, nullptr, kNoProperties, kZQJsPointLightMethods, kNoFunctions},
    {C::kSpotLight, plain("Spot Light"), K::kEntity, nullptr, kNoProperties, kZQJsSpotLightMethods, kNoFunctions},
    {C::kInput, plain("Input"), K::kNone, nullptr, kNoProperties, kNoFunctions, kZQJsInputStaticMethods},
    {C::kKeyframeAnimationModel, owning("Keyframe Animation Model", &kModelReferenceOps), K::kModel, nullptr,
     kNoProperties, kZQJsKeyframeAnimationModelMethods, kNoFunctions},
    {C::kKeyframeAnimation, plain("Keyframe Animation"), K::kComponent, nullptr, kNoProperties,
     kZQJsKeyframeAnimationMethods, kNoFunctions},
    {C::kSubScene, plain("Sub Scene"), K::kComponent, nullptr, kNoProperties, kZQJsSubSceneMethods, kNoFunctions},
    {C::kComponentSound, plain("ComponentSound"), K::kComponent, nullptr, kNoProperties, kZQJsComponentSoundMethods,
     kNoFunctions},
    {C::kLevelSector, plain("LevelSector"), K::kLevelSector, nullptr, kNoProperties, kZQJsLevelSectorMethods,
     kNoFunctions},
    {C::kSpriteModel, owning("SpriteModel", &kModelReferenceOps), K::kModel, nullptr, kNoProperties, kNoFunctions,
     kNoFunctions},
    {C::kSoundModel, owning("SoundModel", &kModelReferenceOps), K::kModel, nullptr, kNoProperties, kNoFunctions,
     kNoFunctions},
    {C::kBackgroundMusic, plain("BackgroundMusic"), K::kNone, nullptr, kNoProperties, kNoFunctions,
     kZQJsBackgroundMusicStaticMethods},
    {C::kEntityModel, owning("EntityModel", &kModelReferenceOps), K::kModel, nullptr, kNoProperties,
     kZQJsEntityModelMethods, kNoFunctions},
};

// The id is used as an index, so the rows must stand in the order of the enum's values. Row 0 is
// kComponent and row 1 is kEntity; swapping just those two rows would give an entity the record
// and the private kind of a component.
const ClassRow& row(ZQJsClassId id) { return kClasses[static_cast<int>(id)]; }

// Indexed by class id and null until registration. These are plain pointers, so nothing is
// destroyed at program exit; zqJsForgetPrototypes is what deletes the roots.
ZQJsRoot<JSObject*>* prototypes[kZQJsClassCount] = {};

// The constructor of a class without a native value of its own: a bare object of the
// class with no private pointer, so that natives called on it report "null reference".
template <int I>
bool constructBareObject(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const ZQJsClassId id = static_cast<ZQJsClassId>(I);
    JSObject* object = nullptr;
    if (args.isConstructing()) {
        // With `new`, the engine takes the prototype from the constructor that was called, so a
        // script class that extends this one gets its own prototype. The plain call below has no
        // such source and names the registered prototype itself.
        object = JS_NewObjectForConstructor(cx, zqJsClass(id), args);
    } else {
        // The prototype is rooted because creating the object can start a collection.
        JS::RootedObject prototype(cx, zqJsPrototype(id));
        object = JS_NewObjectWithGivenProto(cx, zqJsClass(id), prototype);
    }
    if (!object) return false;
    args.rval().setObject(*object);
    return true;
}

// A native receives no user data, so the class id is built into the function as a template
// argument. The expansion makes one function per id, with constructBareObject<3> at index 3.
template <int... I>
constexpr std::array<JSNative, sizeof...(I)> bareConstructors(std::integer_sequence<int, I...>) {
    return {constructBareObject<I>...};
}
constexpr auto kBareConstructors = bareConstructors(std::make_integer_sequence<int, kZQJsClassCount>());

}  // namespace

const JSClass* zqJsClass(ZQJsClassId id) { return &row(id).record; }

JSObject* zqJsPrototype(ZQJsClassId id) {
    ZQJsRoot<JSObject*>* prototype = prototypes[static_cast<int>(id)];
    return prototype ? prototype->get() : nullptr;
}

ZQJsPrivateKind zqJsPrivateKind(ZQJsClassId id) { return row(id).kind; }

const char* zqJsClassName(ZQJsClassId id) { return row(id).record.name; }

bool zqJsClassOf(JSObject* object, ZQJsClassId* id) {
    if (!object) return false;
    // The records sit in one array of rows: the record's address names its row.
    const auto record = reinterpret_cast<std::uintptr_t>(JS::GetClass(object));
    const auto first = reinterpret_cast<std::uintptr_t>(&kClasses[0].record);
    // Without this test the unsigned subtraction would wrap round to a huge offset for a record
    // that lies before the table.
    if (record < first) return false;
    const std::uintptr_t offset = record - first;
    // The offset must be a whole number of rows and within the table. If a row took 200 bytes,
    // offset 400 would name row 2, while 410 would be rejected.
    if (offset % sizeof(ClassRow) != 0 || offset / sizeof(ClassRow) >= static_cast<std::uintptr_t>(kZQJsClassCount))
        return false;
    if (id) *id = kClasses[offset / sizeof(ClassRow)].id;
    return true;
}

// The match is exact and knows no inheritance: a "Camera" object is not an instance of kEntity,
// although both keep an entity.
bool zqJsIsInstance(JSObject* object, ZQJsClassId id) { return object && JS::GetClass(object) == zqJsClass(id); }

void* zqJsPrivateOf(JSObject* object, ZQJsPrivateKind kind) {
    ZQJsClassId id;
    // A level section's object keeps a number, a path's object its scene's object and a
    // rotation's or a matrix's object its numbers, not pointers.
    if (kind == ZQJsPrivateKind::kNone || kind == ZQJsPrivateKind::kLevelSector ||
        kind == ZQJsPrivateKind::kScenePath || kind == ZQJsPrivateKind::kQuaternion || kind == ZQJsPrivateKind::kMat4)
        return nullptr;
    // The order matters, because `id` is set only when zqJsClassOf succeeds. Comparing kinds and
    // not classes lets a "Camera" or "Sun" object answer a request for kEntity.
    if (!zqJsClassOf(object, &id) || zqJsPrivateKind(id) != kind) return nullptr;
    // An undefined slot reads as null. Any other content is taken as the bits of an address, so
    // the kinds without a pointer have to be turned away above.
    return JS::GetMaybePtrFromReservedSlot<void>(object, 0);
}

void zqJsSetPrivate(JSObject* object, void* pointer) {
    // Null is stored as undefined, the same state a bare object starts in, so readers have one
    // empty case. An earlier pointer is overwritten without being given back.
    JS::SetReservedSlot(object, 0, pointer ? JS::PrivateValue(pointer) : JS::UndefinedValue());
}

bool zqJsRegisterClasses(JSContext* cx, JS::HandleObject global) {
    for (const ClassRow& entry : kClasses) {
        const int index = static_cast<int>(entry.id);
        JSNative constructor = entry.constructor ? entry.constructor : kBareConstructors[index];
        // The null parent gives each class the ordinary object prototype, so "Camera" inherits
        // nothing from "Entity" and shared natives have to be listed in each class's own array.
        // The record's name becomes the property on the global; one with a space, such as "Physics
        // World", cannot be written as a plain identifier.
        JS::RootedObject prototype(cx, JS_InitClass(cx, global, nullptr, &entry.record, constructor, 0,
                                                    entry.properties, entry.methods, nullptr, entry.staticMethods));
        // The first failure ends the loop; classes registered before it stay on the global, and
        // their roots remain until zqJsForgetPrototypes.
        if (!prototype) return false;
        // The entry is overwritten without a delete, so registering again has to come after
        // zqJsForgetPrototypes.
        prototypes[index] = new (std::nothrow) ZQJsRoot<JSObject*>(cx, prototype);
    }
    return true;
}

void zqJsForgetPrototypes() {
    // The loop variable is a reference to the pointer, so setting it to null clears the table
    // itself. A later zqJsPrototype then answers null, and a second call here deletes only null
    // pointers.
    for (ZQJsRoot<JSObject*>*& prototype : prototypes) {
        delete prototype;
        prototype = nullptr;
    }
}
