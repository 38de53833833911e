// The script class "Scene": the running 3D scene as scripts reach it. It finds, lists,
// creates, clones and re-parents entities, hands out the camera and the level path, adds
// and drops level sections, pauses, restarts and paces the scene, sets its shadows, clear
// colour and gravity, converts between the screen and the world, casts rays at placed
// assets and presses buttons of the UI screen shown over it. Its score counters live in
// ZQJsSceneScores.cpp.
#include <string>
#include <utility>
#include <vector>

#include "common/ZQLog.h"
#include "engine/math/Color.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "schema/ZQModelEntityLinker.h"
#include "schema/ZQModelScene.h"
#include "script/ZQJs3D.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQJsSceneScores.h"

// Each file of natives keeps its helpers in a namespace of its own: the unity build
// compiles several such files as one.
namespace {
namespace zqjs_scene {

// The result can be null, since a script object may outlive the scene it stands for, so every
// caller tests it before use.
ZQScreenScene3D* thisScene(const JS::CallArgs& args) {
    return zqJsThis<ZQScreenScene3D>(args, ZQJsPrivateKind::kScene);
}

// The checks of every method without arguments: the count, then the scene.
ZQScreenScene3D* sceneWithoutArguments(JSContext* cx, const JS::CallArgs& args,
                                       const char* countText = "expecting 0 arguments") {
    // The count is tested first, so a call with stray arguments on a scene that is gone reports
    // the count. Callers answer a null result with a plain `return false` and add no report of
    // their own.
    return zqJsCheckArguments(cx, args, 0, countText) ? zqJsReceiver(cx, thisScene(args)) : nullptr;
}

// Turns native entities into a script array in the same order. With skipWithoutObject false, an
// entity whose value is null keeps its place, so three entities with none for the middle one give
// [a, null, c]; with true they give [a, c].
bool returnEntities(JSContext* cx, const JS::CallArgs& args, const std::vector<ZQEntityCc*>& entities,
                    bool skipWithoutObject) {
    // The vector is rooted because making a later value or the final array may run the collector,
    // which must see the values gathered so far.
    JS::RootedValueVector values(cx);
    for (const ZQEntityCc* entity : entities) {
        JS::Value value = zqJsEntityValue(entity);
        if (skipWithoutObject && value.isNull()) continue;
        if (!values.append(value)) return false;
    }
    return zqJsReturnArray(cx, args, values);
}

// find and findFirst: the name argument, then the scene.
ZQScreenScene3D* sceneAndName(JSContext* cx, const JS::CallArgs& args, std::string* name) {
    // The checks run in a fixed order: count, kind, scene. `name` is written only after all three
    // pass, and a null return means the error has been reported, so callers just return false.
    if (args.length() != 1) {
        zqJsFail(cx, "Expecting 1 argument - string name");
        return nullptr;
    }
    if (!args[0].isString()) {
        zqJsFail(cx, "expecting string name");
        return nullptr;
    }
    ZQScreenScene3D* scene = thisScene(args);
    if (!scene) {
        zqJsFail(cx, kZQJsNullReference);
        return nullptr;
    }
    *name = zqJsBytes(cx, args[0].toString());
    return scene;
}

bool find(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string name;
    ZQScreenScene3D* scene = sceneAndName(cx, args, &name);
    // A null scene short-circuits to false with the error already set. No match gives an empty
    // array, not an error.
    return scene && returnEntities(cx, args, scene->findEntities(name), false);
}

// Runs the same full search as find and keeps the front of the list, so "first" means first in the
// order of findEntities. No match gives null rather than an error, so scripts have to test the
// result.
bool findFirst(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string name;
    ZQScreenScene3D* scene = sceneAndName(cx, args, &name);
    if (!scene) return false;
    const std::vector<ZQEntityCc*> found = scene->findEntities(name);
    args.rval().set(found.empty() ? JS::NullValue() : zqJsEntityValue(found.front()));
    return true;
}

bool entities(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    if (!scene) return false;
    // The copy gives returnEntities the vector type it takes, and settles the list before any
    // script value is made from it.
    const std::vector<ZQEntityCc*> all(scene->entities().begin(), scene->entities().end());
    // Entities without a script object are left out here, so the array can be shorter than the
    // scene's own list. find and characters keep them as null.
    return returnEntities(cx, args, all, true);
}

bool characters(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    return scene && returnEntities(cx, args, scene->actors(), false);
}

bool camera(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    if (!scene) return false;
    args.rval().set(zqJsEntityValue(scene->camera()));
    return true;
}

// The world's own script object, the same on every call.
bool physicsWorld(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    if (!scene) return false;
    // Without a physics world the call still goes through, with a null object as its result.
    return zqJsReturnObject(args, scene->physicsWorld() ? scene->physicsWorld()->getJsObject() : nullptr);
}

// A fresh wrapper each call, not rooted; once the scene is gone it names no path.
bool path(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    if (!scene) return false;
    // The wrapper is built from the scene's script object, not from the native pointer. toObject()
    // is valid here because the scene was found through `this`. The root gives zqJsNewScenePath a
    // handle that stays right if its allocation makes the collector move objects.
    JS::RootedObject sceneObject(cx, &args.thisv().toObject());
    JSObject* object = zqJsNewScenePath(cx, sceneObject);
    // When no wrapper could be made, this returns false so that the failure reaches script as an
    // error and not as a null path.
    return object && zqJsReturnObject(args, object);
}

bool name(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    if (!scene) return false;
    // A scene without a model answers with an empty string, so script gets a string in both cases.
    return zqJsReturnString(cx, args, scene->sceneModel() ? scene->sceneModel()->name() : std::string());
}

// ---- creating and re-parenting ----

// The asset of create's first argument: a name among the actor assets, or an "Asset
// Model" object. False after reporting when the object is of another class.
bool createFromFirstArgument(JSContext* cx, const JS::CallArgs& args, ZQScreenScene3D* scene, cocos2d::Node* parent,
                             bool global) {
    // Shared end of create and createGlobal, which differ in the parents they accept and in
    // `global`. Both must have checked that args[0] is a string or an object: the branch below
    // treats whatever is not a string as an object without testing again.
    ZQEntityCc* made = nullptr;
    if (args[0].isString()) {
        made = scene->createEntityByName(zqJsBytes(cx, args[0].toString()), parent, global);
    } else {
        JSObject* object = &args[0].toObject();
        // The class has to be known before zqJsModelOf reads a model out of the object. An Entity
        // passed by mistake, for instance, stops here.
        if (!zqJsIsInstance(object, ZQJsClassId::kAssetModel))
            return zqJsFail(cx, "1st argument - expecting string asset name or Asset");
        made = scene->createEntity(zqJsModelOf(object), parent, global);
    }
    // Whatever the scene handed back goes through zqJsEntityValue, null included, and the native
    // reports success. Only a wrong class of argument is an error at this point.
    args.rval().set(zqJsEntityValue(made));
    return true;
}

// Every argument is checked and the parent resolved before anything is created, so a refused call
// leaves no half-placed entity behind. The first argument's class is the one exception: it is
// tested in createFromFirstArgument, still ahead of the creation.
bool create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() < 1 || args.length() > 2)
        return zqJsFail(cx, "expecting 1 or 2 arguments - Name of asset that can be created and optional parent");
    if (!args[0].isString() && !args[0].isObject())
        return zqJsFail(cx, "1st argument - expecting string asset name or Asset");
    ZQScreenScene3D* scene = thisScene(args);
    if (!scene) return zqJsFail(cx, kZQJsNullReference);
    // Stays null when the script names no parent. That is passed on as "none given" and is not an
    // error, unlike a named parent that cannot be found.
    cocos2d::Node* parent = nullptr;
    if (args.length() == 2) {
        constexpr const char* kParentText = "2nd argument - expecting parent entity or level";
        int key = 0;
        if (!args[1].isObject()) return zqJsFail(cx, kParentText);
        // A parent is either an entity or a level section. The entity class is tried first, and
        // only other objects are read as a section key.
        if (zqJsIsInstance(&args[1].toObject(), ZQJsClassId::kEntity)) {
            parent = zqJsPlacedEntityOf(args[1]);
        } else if (zqJsLevelSectorKey(args[1], &key)) {
            ZQScenePath* levels = scene->scenePath();
            // The section is looked up again by key because a script can keep a level object after
            // its section has left the path. A missing path or section gives null.
            parent = levels && levels->containsSector(key) ? levels->sectorNode(key) : nullptr;
        } else {
            return zqJsFail(cx, kParentText);
        }
        // Catches both a removed entity and a vanished section. Without this test the null would
        // look like an omitted parent, and the entity would be created somewhere the script did
        // not ask for.
        if (!parent) return zqJsFail(cx, kZQJsNullReference);
    }
    return createFromFirstArgument(cx, args, scene, parent, false);
}

// Follows create, but passes true for `global` and takes only an entity as parent: a level section
// that create would accept is refused here.
bool createGlobal(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() < 1 || args.length() > 2)
        return zqJsFail(cx, "expecting 1 or 2 arguments - Name of asset that can be created and optional parent");
    if (!args[0].isString() && !args[0].isObject())
        return zqJsFail(cx, "1st argument - expecting string asset name or Asset");
    ZQScreenScene3D* scene = thisScene(args);
    if (!scene) return zqJsFail(cx, kZQJsNullReference);
    cocos2d::Node* parent = nullptr;
    if (args.length() == 2) {
        // isObject() must come first, since toObject() is not allowed on other values. The ||
        // stops there for a number or string.
        if (!args[1].isObject() || !zqJsIsInstance(&args[1].toObject(), ZQJsClassId::kEntity))
            return zqJsFail(cx, "2nd argument - expecting parent entity");
        parent = zqJsPlacedEntityOf(args[1]);
        // The right class does not mean the entity still exists. A removed parent ends the call
        // here, so it is not mistaken for one left out.
        if (!parent) return zqJsFail(cx, kZQJsNullReference);
    }
    return createFromFirstArgument(cx, args, scene, parent, true);
}

// Tests the class only. An entity that was removed still passes, which is why callers go on to
// zqJsPlacedEntityOf and test its result for null.
bool isEntityObject(const JS::Value& value) {
    return value.isObject() && zqJsIsInstance(&value.toObject(), ZQJsClassId::kEntity);
}

// Unlike create, this looks for the scene before the kinds of the arguments, so a wrong argument
// on a scene that is gone reports the null reference.
bool clone(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() < 1 || args.length() > 2)
        return zqJsFail(cx, "expecting 1 or 2 arguments - entity and optional parent");
    ZQScreenScene3D* scene = thisScene(args);
    if (!scene) return zqJsFail(cx, kZQJsNullReference);
    if (!isEntityObject(args[0])) return zqJsFail(cx, "1st argument - expecting entity to clone");
    ZQEntityCc* source = zqJsPlacedEntityOf(args[0]);
    // A removed source has its own message, so script can tell it from a removed parent, which
    // reports the general null reference below.
    if (!source) return zqJsFail(cx, "1st argument - entity to clone is removed");
    cocos2d::Node* parent = nullptr;
    if (args.length() == 2) {
        if (!isEntityObject(args[1])) return zqJsFail(cx, "2nd argument - expecting parent entity");
        parent = zqJsPlacedEntityOf(args[1]);
        if (!parent) return zqJsFail(cx, kZQJsNullReference);
    }
    args.rval().set(zqJsEntityValue(scene->cloneEntity(source, parent)));
    return true;
}

// A new linker model, built by the entity factory under the scene root in the path's
// current section; it joins no entities until a script gives it two.
bool createLinker(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    if (!scene) return false;
    // Falls back to section key 0 when the scene has no path, so a linker can be made in that case
    // too.
    const int key = scene->scenePath() ? scene->scenePath()->currentSectorKey() : 0;
    ZQEntityCc* linker = scene->createEntityFromModel(ZQModelEntityLinker::create(), scene, key, false);
    args.rval().set(zqJsEntityValue(linker));
    return true;
}

// Moves an entity that already exists directly under the scene node; it creates nothing.
bool addChild(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 arguments - child");
    if (!isEntityObject(args[0])) return zqJsFail(cx, "expecting Entity");
    ZQScreenScene3D* scene = thisScene(args);
    if (!scene) return zqJsFail(cx, kZQJsNullReference);
    ZQEntityCc* child = zqJsPlacedEntityOf(args[0]);
    if (!child) return zqJsFail(cx, "child entity is removed");
    // A plain change of parent would keep the local transform and make the entity jump: a child at
    // local x = 1 under a parent at x = 5 stands at 6 in the world and would land at 1. The helper
    // is used to keep the place in the world.
    zqJsReparentKeepingWorld(child, scene);
    return zqJsReturnTrue(args);
}

// ---- level sections ----

bool addLevel(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() < 1 || args.length() > 2)
        return zqJsFail(cx,
                        "expecting 1 argument - Name of Level Section (optional second argument boolean - schedule level)");
    if (!args[0].isString()) return zqJsFail(cx, "1st argument - expecting string name");
    ZQScreenScene3D* scene = thisScene(args);
    if (!scene) return zqJsFail(cx, kZQJsNullReference);
    // The length test guards args[1]. A second argument that is passed counts even when it is
    // undefined, so `addLevel("a", undefined)` fails instead of taking the default.
    if (args.length() == 2 && !args[1].isBoolean()) return zqJsFail(cx, "2nd argument - expecting boolean (false to skip queue)");
    const bool schedule = args.length() == 2 ? args[1].toBoolean() : true;
    scene->addLevel(zqJsBytes(cx, args[0].toString()), schedule);
    return zqJsReturnTrue(args);
}

bool purgeLevel(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args, "Expecting 0 arguments");
    if (!scene) return false;
    // With no path there is nothing to purge, and the call still returns true. Script cannot tell
    // the two cases apart from the result.
    if (scene->scenePath()) scene->scenePath()->purgeLevel();
    return zqJsReturnTrue(args);
}

bool currentLevelName(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    if (!scene) return false;
    // No path gives an empty string, so callers always receive a string and need no null test.
    return zqJsReturnString(cx, args, scene->scenePath() ? scene->scenePath()->currentLevelName() : std::string());
}

// ---- scene state ----

// The checks of a setter of one argument: the count, the kind, then the scene.
ZQScreenScene3D* sceneForSetter(JSContext* cx, const JS::CallArgs& args, const char* countText, ZQJsKindTest kind,
                                const char* kindText) {
    // `kind` is a pointer to a test method of JS::Value, applied to the argument. Once this
    // returns a scene, args[0] is known to hold that type, and the setters may call toBoolean() or
    // toString() on it with no test of their own.
    return zqJsCheckArguments(cx, args, 1, countText, kind, kindText) ? zqJsReceiver(cx, thisScene(args)) : nullptr;
}

bool setPause(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene =
        sceneForSetter(cx, args, "expecting 1 argument - bool", &JS::Value::isBoolean, "expecting boolean argument");
    if (!scene) return false;
    // Only a real boolean gets this far: 0 or 1 is refused, not taken as off or on.
    scene->setPaused(args[0].toBoolean());
    return zqJsReturnTrue(args);
}

bool isPaused(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    return scene && zqJsReturnBool(args, scene->isPaused());
}

bool restart(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    if (!scene) return false;
    // The scene pointer is not used again after this call; the return value is set through args
    // alone.
    scene->restart();
    return zqJsReturnTrue(args);
}

bool setSpeed(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene =
        sceneForSetter(cx, args, "expecting 1 argument - Speed", &JS::Value::isNumber, "expecting number argument");
    if (!scene) return false;
    // The number is only narrowed to float. This native sets no limits of its own, so zero and
    // negative speeds reach the scene as given.
    scene->setSpeed(zqJsFloat(args[0]));
    return zqJsReturnTrue(args);
}

bool speed(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    return scene && zqJsReturnNumber(args, scene->speed());
}

bool setShadowsEnabled(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene =
        sceneForSetter(cx, args, "expecting 1 argument - on or off", &JS::Value::isBoolean, "expecting boolean");
    if (!scene) return false;
    scene->setShadowsEnabled(args[0].toBoolean());
    return zqJsReturnTrue(args);
}

bool shadowsEnabled(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    return scene && zqJsReturnBool(args, scene->shadowsEnabled());
}

// The checks of the three-number setters: the count, the numbers, then the scene.
ZQScreenScene3D* sceneForThreeNumbers(JSContext* cx, const JS::CallArgs& args, const char* countText,
                                      const char* kindText) {
    // One kind test covers all three arguments. Callers rely on it when they read args[0] to
    // args[2] as numbers, directly or through zqJsVec3Args.
    return zqJsCheckArguments(cx, args, 3, countText, &JS::Value::isNumber, kindText) ? zqJsReceiver(cx, thisScene(args))
                                                                                      : nullptr;
}

// In physics units, as the physics world keeps it (no scaling). A gravity the world refuses
// (not finite) leaves it as it was, with a log line; the call still succeeds.
bool setGravity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneForThreeNumbers(cx, args, "expecting 3 arguments - x,y,z ", "expecting 3 numbers");
    if (!scene) return false;
    const cocos2d::Vec3 pull = zqJsVec3Args(args, 0);
    ZQDiscreteDynamicsWorld* world = scene->physicsWorld();
    // The && order matters: without a world nothing is changed and nothing is logged. The log
    // prints the script's own doubles, not the floats in `pull`, so it shows what was asked for
    // before narrowing.
    if (world && !world->changeGravity(btVector3(pull.x, pull.y, pull.z)))
        zqLog("[Scene] setGravity: (%g, %g, %g) refused, the gravity stays as it was", args[0].toNumber(),
              args[1].toNumber(), args[2].toNumber());
    return zqJsReturnTrue(args);
}

// Without a physics world (a scene being torn down) there is no pull.
bool gravity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    if (!scene) return false;
    const ZQDiscreteDynamicsWorld* world = scene->physicsWorld();
    // Reads back in the same unscaled units that setGravity takes, so a script can save the vector
    // and restore it later. The zero vector stands in only when there is no world.
    const btVector3 pull = world ? world->getGravity() : btVector3(0, 0, 0);
    return zqJsReturnVec3(cx, args, cocos2d::Vec3(pull.x(), pull.y(), pull.z()));
}

// Scripts give channels from 0 to 255, and the scene holds them from 0 to 1: (255, 128, 0) is
// stored as about (1, 0.502, 0). Alpha is fixed at 1. Nothing is clamped here, so a channel of 306
// is stored as 1.2.
bool setBackgroundColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneForThreeNumbers(cx, args, "expecting 3 arguments, RGB", "expecting 3 numbers");
    if (!scene) return false;
    scene->setBackgroundColor(cocos2d::Color4F(zqJsFloat(args[0]) / 255.0f, zqJsFloat(args[1]) / 255.0f,
                                               zqJsFloat(args[2]) / 255.0f, 1.0f));
    return zqJsReturnTrue(args);
}

// Turns a stored channel back into a byte. The scale can leave the byte range, as the setter does
// not clamp: 1.2 gives about 306 and ends as 255, and -0.1 gives about -25 and ends as 0.
uint8_t colorByte(float channel) {
    const int value = zqJsSaturatingInt(channel * 255.0f);
    // The clamp has to come before the cast, because a cast to uint8_t wraps: 306 would turn into
    // 50, a dark channel in place of a full one.
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

bool backgroundColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneWithoutArguments(cx, args);
    if (!scene) return false;
    const cocos2d::Color4F& color = scene->backgroundColor();
    // Alpha is dropped, since Color3B has no place for it. Each call makes a new object, so
    // changing that object in script does not change the scene.
    return zqJsReturnObject(args,
                            jsNewColor3B(cx, cocos2d::Color3B(colorByte(color.r), colorByte(color.g), colorByte(color.b))));
}

bool pushNavigation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneForSetter(cx, args, "expecting 1 argument - Name of button to press",
                                            &JS::Value::isString, "expecting string name");
    if (!scene) return false;
    // What the scene did with the name is not passed on: script gets true for any string, so the
    // result does not prove that a button was pressed.
    scene->pushNavigation(zqJsBytes(cx, args[0].toString()));
    return zqJsReturnTrue(args);
}

// ---- coordinates and rays ----

bool screenToWorld(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2) return zqJsFail(cx, "expecting 2 arguments - x, y");
    if (!zqJsNumbers(args, 2)) return zqJsFail(cx, "expecting two number arguments");
    ZQScreenScene3D* scene = thisScene(args);
    if (!scene) return zqJsFail(cx, kZQJsNullReference);
    return zqJsReturnVec3(cx, args, scene->screenToWorld(cocos2d::Vec2(zqJsFloat(args[0]), zqJsFloat(args[1]))));
}

// The counterpart of screenToWorld: it takes the world point as three separate numbers, not as a
// Vec3 object, and returns a Vec2.
bool worldToScreen(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQScreenScene3D* scene = sceneForThreeNumbers(cx, args, "expecting 3 arguments - x,y,z", "expecting 3 number arguments");
    if (!scene) return false;
    return zqJsReturnVec2(cx, args, scene->worldToScreen(zqJsVec3Args(args, 0)));
}

// Any value reads as a point: an object by its numeric x, y, z, anything else as the
// origin. False only when reading threw.
bool readPoint(JSContext* cx, JS::HandleValue value, cocos2d::Vec3* point) {
    *point = cocos2d::Vec3();
    // jsToVec3 can fail in two ways. If it merely could not read a full point, what is in `point`
    // is good enough and the call goes on. If reading ran script that threw, say a getter for x,
    // the exception is pending and has to reach the caller through a false return.
    return jsToVec3(cx, value, point) || !JS_IsExceptionPending(cx);
}

// Returns an array of {entity, hitPoint} objects in the order the scene reports the hits. A ray
// that meets nothing gives an empty array, so scripts can loop over the result without a null
// test.
bool rayTest(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2) return zqJsFail(cx, "expecting 2 arguments - Vec3 to and Vec3 from");
    ZQScreenScene3D* scene = thisScene(args);
    if (!scene) return zqJsFail(cx, kZQJsNullReference);
    cocos2d::Vec3 from, to;
    // The || stops at the first point that threw, so the second is not read while an exception is
    // pending. The exception itself is the error, and no zqJsFail is added over it.
    if (!readPoint(cx, args[0], &from) || !readPoint(cx, args[1], &to)) return false;
    JS::RootedValueVector hits(cx);
    // Both values are rooted because making the point, and then the pair, allocates and may run
    // the collector while the earlier ones are held only here. They are declared outside the loop
    // so that each hit reuses the same two roots.
    JS::RootedValue entity(cx), point(cx);
    for (const auto& [hitEntity, hitPoint] : scene->rayTest(from, to)) {
        entity = zqJsEntityValue(hitEntity);
        point = zqJsObjectOrNull(jsNewVec3(cx, hitPoint));
        JSObject* hit = zqJsNewPair(cx, "entity", entity, "hitPoint", point);
        // A failure part way drops the hits gathered so far: script gets the error, never a
        // shortened list that looks complete.
        if (!hit || !hits.append(JS::ObjectValue(*hit))) return false;
    }
    return zqJsReturnArray(cx, args, hits);
}

}  // namespace zqjs_scene
}  // namespace

// Binds the script names to the natives. The number is only the function's `length` in script, so
// optional arguments need not be counted: clone says 1 and takes up to 2. "coins" and
// "totalGlobalCoins" share one native, so a change to it shows under both names. JS_FS_END must
// stay last, because the engine reads entries until it meets that one.
const JSFunctionSpec kZQJsSceneMethods[] = {
    JS_FN("find", zqjs_scene::find, 1, kZQJsMemberFlags),
    JS_FN("findFirst", zqjs_scene::findFirst, 1, kZQJsMemberFlags),
    JS_FN("characters", zqjs_scene::characters, 0, kZQJsMemberFlags),
    JS_FN("setSpeed", zqjs_scene::setSpeed, 1, kZQJsMemberFlags),
    JS_FN("speed", zqjs_scene::speed, 0, kZQJsMemberFlags),
    JS_FN("clone", zqjs_scene::clone, 1, kZQJsMemberFlags),
    JS_FN("create", zqjs_scene::create, 2, kZQJsMemberFlags),
    JS_FN("createGlobal", zqjs_scene::createGlobal, 2, kZQJsMemberFlags),
    JS_FN("createLinker", zqjs_scene::createLinker, 0, kZQJsMemberFlags),
    JS_FN("camera", zqjs_scene::camera, 0, kZQJsMemberFlags),
    JS_FN("physicsWorld", zqjs_scene::physicsWorld, 0, kZQJsMemberFlags),
    JS_FN("addLevel", zqjs_scene::addLevel, 1, kZQJsMemberFlags),
    JS_FN("purgeLevel", zqjs_scene::purgeLevel, 0, kZQJsMemberFlags),
    JS_FN("addChild", zqjs_scene::addChild, 1, kZQJsMemberFlags),
    JS_FN("pushNavigation", zqjs_scene::pushNavigation, 1, kZQJsMemberFlags),
    JS_FN("addScorePoint", zqJsSceneAddScorePoint, 1, kZQJsMemberFlags),
    JS_FN("setScorePoint", zqJsSceneSetScorePoint, 1, kZQJsMemberFlags),
    JS_FN("addScoreCoin", zqJsSceneAddScoreCoin, 1, kZQJsMemberFlags),
    JS_FN("decreaseCurrentPoints", zqJsSceneDecreaseCurrentPoints, 1, kZQJsMemberFlags),
    JS_FN("decreaseTotalPoints", zqJsSceneDecreaseTotalPoints, 1, kZQJsMemberFlags),
    JS_FN("decreaseCoins", zqJsSceneDecreaseCoins, 1, kZQJsMemberFlags),
    JS_FN("currentPoints", zqJsSceneCurrentPoints, 0, kZQJsMemberFlags),
    JS_FN("bestPoints", zqJsSceneBestPoints, 0, kZQJsMemberFlags),
    JS_FN("totalPoints", zqJsSceneTotalPoints, 0, kZQJsMemberFlags),
    JS_FN("currentGlobalPoints", zqJsSceneCurrentGlobalPoints, 0, kZQJsMemberFlags),
    JS_FN("bestGlobalPoints", zqJsSceneBestGlobalPoints, 0, kZQJsMemberFlags),
    JS_FN("totalGlobalPoints", zqJsSceneTotalGlobalPoints, 0, kZQJsMemberFlags),
    JS_FN("currentCoins", zqJsSceneCurrentCoins, 0, kZQJsMemberFlags),
    JS_FN("bestCoins", zqJsSceneBestCoins, 0, kZQJsMemberFlags),
    JS_FN("totalCoins", zqJsSceneTotalCoins, 0, kZQJsMemberFlags),
    JS_FN("currentGlobalCoins", zqJsSceneCurrentGlobalCoins, 0, kZQJsMemberFlags),
    JS_FN("bestGlobalCoins", zqJsSceneBestGlobalCoins, 0, kZQJsMemberFlags),
    JS_FN("totalGlobalCoins", zqJsSceneTotalGlobalCoins, 0, kZQJsMemberFlags),
    JS_FN("coins", zqJsSceneTotalGlobalCoins, 0, kZQJsMemberFlags),
    JS_FN("resetPoints", zqJsSceneResetPoints, 1, kZQJsMemberFlags),
    JS_FN("resetCoins", zqJsSceneResetCoins, 1, kZQJsMemberFlags),
    JS_FN("resetGlobalPoints", zqJsSceneResetGlobalPoints, 1, kZQJsMemberFlags),
    JS_FN("resetGlobalCoins", zqJsSceneResetGlobalCoins, 1, kZQJsMemberFlags),
    JS_FN("screenToWorld", zqjs_scene::screenToWorld, 2, kZQJsMemberFlags),
    JS_FN("worldToScreen", zqjs_scene::worldToScreen, 3, kZQJsMemberFlags),
    JS_FN("path", zqjs_scene::path, 0, kZQJsMemberFlags),
    JS_FN("shadowsEnabled", zqjs_scene::shadowsEnabled, 0, kZQJsMemberFlags),
    JS_FN("setShadowsEnabled", zqjs_scene::setShadowsEnabled, 1, kZQJsMemberFlags),
    JS_FN("restart", zqjs_scene::restart, 0, kZQJsMemberFlags),
    JS_FN("setGravity", zqjs_scene::setGravity, 3, kZQJsMemberFlags),
    JS_FN("gravity", zqjs_scene::gravity, 0, kZQJsMemberFlags),
    JS_FN("setBackgroundColor", zqjs_scene::setBackgroundColor, 3, kZQJsMemberFlags),
    JS_FN("backgroundColor", zqjs_scene::backgroundColor, 0, kZQJsMemberFlags),
    JS_FN("name", zqjs_scene::name, 0, kZQJsMemberFlags),
    JS_FN("rayTest", zqjs_scene::rayTest, 2, kZQJsMemberFlags),
    JS_FN("setPause", zqjs_scene::setPause, 1, kZQJsMemberFlags),
    JS_FN("isPaused", zqjs_scene::isPaused, 0, kZQJsMemberFlags),
    JS_FN("entities", zqjs_scene::entities, 0, kZQJsMemberFlags),
    JS_FN("currentLevelName", zqjs_scene::currentLevelName, 0, kZQJsMemberFlags),
    JS_FS_END,
};
