// The script class "Entity": a placed asset of a 3D scene (or of a 2D screen's entity
// proxy) as scripts reach it: its components, transform, hierarchy, appearance, bounds,
// level section and removal. Positions are script units (scene units / 50), rotations
// degrees.
#include <string>

#include "common/ZQLog.h"
#include "components/ZQComponentAnimation.h"
#include "components/ZQComponentAnimation3D.h"
#include "components/ZQComponentPhysics3D.h"
#include "components/ZQComponentSubScene.h"
#include "game2d/ZQPAnimationObject.h"
#include "scene3d/ZQComponent.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAssetActor.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelComponentPhysics3D.h"
#include "schema/ZQModelEntityAsset.h"
#include "script/ZQJs3D.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQJsUiScreen.h"
#include "script/ZQScriptHooks.h"

// Each file of natives keeps its helpers in a namespace of its own: the unity build
// compiles several such files as one.
namespace {
namespace zqjs_entity {

// Only "Entity" objects name placed assets (their entity made them); an object of another
// entity class handed over with Function.prototype.call names none.
ZQEntityAssetCc* thisAsset(const JS::CallArgs& args) {
    // A call such as method.call(5) arrives with a primitive as its this value, and toObject may
    // be used on objects only, so this test has to come first.
    if (!args.thisv().isObject()) return nullptr;
    JSObject* object = &args.thisv().toObject();
    // The class test comes before the slot is read, because slot 0 means something different for
    // each class: a number for one, another pointer type for the next.
    if (!zqJsIsInstance(object, ZQJsClassId::kEntity)) return nullptr;
    // The slot is read as the base type ZQEntityCc and then cast down. Casting the stored address
    // straight to ZQEntityAssetCc would skip any pointer adjustment between the two. An undefined
    // slot reads as null, which is how an object whose entity is gone is told apart.
    return static_cast<ZQEntityAssetCc*>(JS::GetMaybePtrFromReservedSlot<ZQEntityCc>(object, 0));
}

// The checks of a method without arguments: the count, then the entity.
ZQEntityAssetCc* assetWithoutArguments(JSContext* cx, const JS::CallArgs& args,
                                       const char* countText = "expecting 0 arguments") {
    // The receiver is looked up after the count has passed, so a call with a wrong count on a
    // removed entity reports the count. Callers turn a null result into a plain return false and
    // add no report of their own.
    return zqJsCheckArguments(cx, args, 0, countText) ? zqJsReceiver(cx, thisAsset(args)) : nullptr;
}

// The checks of a setter of one argument: the count, the kind, then the entity.
ZQEntityAssetCc* assetForSetter(JSContext* cx, const JS::CallArgs& args, const char* countText, ZQJsKindTest kind,
                                const char* kindText) {
    // The kind test is a member function of JS::Value, such as isString, applied to the argument.
    // Once this returns an entity, a caller may use the matching accessor on args[0], such as
    // toString or toBoolean, without testing again.
    return zqJsCheckArguments(cx, args, 1, countText, kind, kindText) ? zqJsReceiver(cx, thisAsset(args)) : nullptr;
}

// The checks of the three-number setters.
ZQEntityAssetCc* assetForThreeNumbers(JSContext* cx, const JS::CallArgs& args, const char* countText) {
    // After a non-null result the arguments 0 to 2 are known to be numbers, so setters call
    // toNumber on them directly. Numeric strings are refused here, not converted.
    return zqJsCheckArguments(cx, args, 3, countText, &JS::Value::isNumber, "expecting 3 number arguments")
               ? zqJsReceiver(cx, thisAsset(args))
               : nullptr;
}

// Tests the class alone. The object of an entity that has since been removed still passes, so a
// caller must also check the pointer it then fetches, as addChild does.
bool isEntityObject(const JS::Value& value) {
    return value.isObject() && zqJsIsInstance(&value.toObject(), ZQJsClassId::kEntity);
}

// Null both when the entity has no asset model and when that model names no asset; casting a null
// shared pointer gives null again. Callers therefore need a single test. The returned pointer
// shares ownership, so the asset stays alive while the caller reads it.
std::shared_ptr<ZQModel> assetModelOf(const ZQEntityAssetCc& entity) {
    const auto model = entity.entityAssetModel();
    return model ? std::static_pointer_cast<ZQModel>(model->asset()) : nullptr;
}

// Matches the class id of a component's model exactly, so a model of a derived class with an id of
// its own is passed over, as is a component without a model. The visitor cannot stop the walk:
// callers that want the first match keep it and ignore the later ones.
template <class Component>
void forEachOfModelClass(const ZQEntityAssetCc& entity, unsigned modelClass, const Component& visit) {
    for (ZQComponent* component : entity.components())
        if (component->getModel() && component->getModel()->classId() == modelClass) visit(component);
}

// The components of one class, in component order.
template <class Kind, class Visit>
void forEachComponent(const ZQEntityAssetCc& entity, const Visit& visit) {
    // Unlike the walk by model class, the dynamic cast also accepts subclasses of Kind and does
    // not look at the model at all.
    for (ZQComponent* component : entity.components())
        if (auto* found = dynamic_cast<Kind*>(component)) visit(found);
}

// The 2D-animation components (by the exact class of their models), in component order.
template <class Visit>
bool forEachAnimation(const ZQEntityAssetCc& entity, const Visit& visit) {
    // The visitor answers whether to go on. A false ends the walk and becomes the result, so the
    // caller learns that some animation was refused. An entity without 2D animations gives true.
    for (ZQComponent* component : entity.components()) {
        const auto& model = component->getModel();
        if (!model || model->classId() != ZQModelComponentAnimation::staticClassId()) continue;
        // The cast is unchecked: it relies on this model class belonging to ZQComponentAnimation
        // components, which the id comparison above has just established.
        if (!visit(static_cast<ZQComponentAnimation*>(component))) return false;
    }
    return true;
}

// ---- identity, model and level section ----

bool id(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    if (!entity) return false;
    // The cast selects the unsigned form of setNumber. An id above 2147483647, say 3000000000,
    // then reaches the script as that positive number instead of wrapping to a negative integer.
    // An entity without a model answers 0.
    args.rval().setNumber(static_cast<uint32_t>(entity->model() ? entity->model()->id() : 0));
    return true;
}

// The name is that of the asset the entity was placed from, not one of the entity itself, so two
// placements of one asset answer the same. Without an asset it is the empty string.
bool name(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    if (!entity) return false;
    const auto asset = assetModelOf(*entity);
    return zqJsReturnString(cx, args, asset ? asset->name() : std::string());
}

// Without an entity: null, and no report.
bool model(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The count is tested by hand because assetWithoutArguments would also fail on a missing
    // entity, and here that case has to answer null.
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQEntityAssetCc* entity = thisAsset(args);
    if (!entity || !entity->model()) {
        args.rval().setNull();
        return true;
    }
    return zqJsReturnObject(args, zqJsNewModelWrapper(cx, ZQJsClassId::kEntityModel, entity->model()));
}

// Decided by the exact class of the asset's model. An entity without an asset answers false and
// raises no error.
bool isCharacter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    if (!entity) return false;
    const auto asset = assetModelOf(*entity);
    return zqJsReturnBool(args, asset && asset->classId() == ZQModelAssetActor::staticClassId());
}

bool level(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    // When the entity is null the && yields false at once, which hands the helper's failure on to
    // the engine. The getters below that are written as one expression work the same way.
    return entity && zqJsReturnObject(args, zqJsNewLevelSector(cx, entity->levelSectionIndex()));
}

bool levelName(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    if (!entity) return false;
    const ZQScreenScene3D* scene = entity->screenScene();
    // An entity may stand outside a 3D scene, and a scene may have no path of levels. Either case
    // leaves the pointer null and gives an empty name, not an error.
    const ZQScenePath* levels = scene ? scene->scenePath() : nullptr;
    return zqJsReturnString(cx, args, levels ? levels->sectorLevelName(entity->levelSectionIndex()) : std::string());
}

// ---- components ----

bool component(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetForSetter(cx, args, "expecting 1 argument - name of a component",
                                             &JS::Value::isString, "expecting string argument");
    if (!entity) return false;
    // A name that matches no component is not reported as an error here: a null object is passed
    // on as the result, so scripts can use the call to probe for a component.
    const ZQComponent* found = entity->componentByName(zqJsBytes(cx, args[0].toString()));
    return zqJsReturnObject(args, found ? found->getJsObject() : nullptr);
}

bool components(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    if (!entity) return false;
    // The vector is rooted, so the objects collected so far survive a garbage collection that runs
    // while more are appended or while the array is made.
    JS::RootedValueVector values(cx);
    // Components without a script object are left out, so the array can be shorter than the
    // entity's component list and its indexes need not match. A failed append means memory ran
    // out, and returning false passes that on.
    for (const ZQComponent* each : entity->components())
        if (JSObject* object = each->getJsObject())
            if (!values.append(JS::ObjectValue(*object))) return false;
    return zqJsReturnArray(cx, args, values);
}

bool createComponent(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Count, then kinds, then entity: the same order as the shared helpers, written out because
    // none of them covers two string arguments.
    if (args.length() != 2) return zqJsFail(cx, "expecting 2 arguments - type, name");
    if (!args[0].isString() || !args[1].isString()) return zqJsFail(cx, "expecting 2 string arguments");
    ZQEntityAssetCc* entity = thisAsset(args);
    if (!entity) return zqJsFail(cx, kZQJsNullReference);
    // When no component was made the pointer is null, and null is passed on as the object instead
    // of raising an error here.
    const ZQComponent* made =
        entity->addComponentByType(zqJsBytes(cx, args[0].toString()), zqJsBytes(cx, args[1].toString()));
    return zqJsReturnObject(args, made ? made->getJsObject() : nullptr);
}

// The component classes a script may remove, in the order they are tried.
bool isRemovableComponentObject(const JS::Value& value) {
    // The test is by script class and not by private kind, so the list decides what scripts may
    // remove. A component class missing from it is refused with the argument error before any
    // pointer is read.
    static constexpr ZQJsClassId kRemovable[] = {ZQJsClassId::kComponent,      ZQJsClassId::kComponentLabel,
                                                 ZQJsClassId::kComponentTrail, ZQJsClassId::kModel3D,
                                                 ZQJsClassId::kComponentScript, ZQJsClassId::kAnimationComponent};
    if (!value.isObject()) return false;
    for (ZQJsClassId id : kRemovable)
        if (zqJsIsInstance(&value.toObject(), id)) return true;
    return false;
}

bool removeComponent(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 arguments - component");
    if (!isRemovableComponentObject(args[0])) return zqJsFail(cx, "expecting component argument");
    ZQEntityAssetCc* entity = thisAsset(args);
    if (!entity) return zqJsFail(cx, kZQJsNullReference);
    // Null when the slot is empty or the class of the object does not hold a ZQComponent pointer.
    // Passing the class list therefore does not by itself prove that there is a component to
    // remove.
    auto* removed = zqJsPrivate<ZQComponent>(&args[0].toObject(), ZQJsPrivateKind::kComponent);
    if (!removed) return zqJsFail(cx, kZQJsNullReference);
    // The container ignores components of other entities and physics components.
    entity->removeComponent(removed);
    return zqJsReturnTrue(args);
}

bool physics(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args, "expecting 0 arguments. ");
    if (!entity) return false;
    JSObject* found = nullptr;
    // The walk cannot be cut short, so the test on found keeps the first physics component that
    // has a script object and lets the later ones pass.
    forEachOfModelClass(*entity, ZQModelComponentPhysics3D::staticClassId(), [&found](ZQComponent* each) {
        if (!found) found = each->getJsObject();
    });
    return zqJsReturnObject(args, found);
}

// ---- transform ----

// After a script moved or turned the entity: its dynamic body takes the new transform at
// once and wakes, else the next step would put the entity back where the body still is
// (or leave a resting body asleep in mid-air). Other bodies follow their entities anyway.
void syncDynamicBody(const ZQEntityAssetCc& entity) {
    // Takes the first physics component, whether or not it has a script object. Every setter here
    // that moves or turns the entity calls this after changing the node, since the body copies the
    // transform the node has at that moment.
    ZQComponentPhysics3D* physics = nullptr;
    forEachOfModelClass(entity, ZQModelComponentPhysics3D::staticClassId(), [&physics](ZQComponent* each) {
        if (!physics) physics = static_cast<ZQComponentPhysics3D*>(each);
    });
    // An entity without a physics component leaves here too, so the setters can call this without
    // asking first.
    if (!physics || physics->bodyType() != "kDynamic") return;
    // The body is given its new place before it is woken, so that the next simulation step starts
    // from there.
    physics->syncBodyTransform();
    physics->activateBody();
}

bool position(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    // The stored position is local to the parent and in scene units. At 50 scene units to the
    // script unit, a node at (100, 50, 0) answers (2, 1, 0).
    return entity && zqJsReturnVec3(cx, args, entity->getPosition3D() / ZQEntityCc::kSceneUnitsPerUnit);
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetForThreeNumbers(cx, args, "expecting 3 arguments - x,y,z position");
    if (!entity) return false;
    // The factor turns script units into scene units: setPosition(2, 1, 0) puts the node at (100,
    // 50, 0) in its parent's space, and position() divides by the same factor to give the script
    // its own numbers back.
    entity->setPosition3D(zqJsVec3Args(args, 0, kZQJsSceneUnitsPerUnit));
    syncDynamicBody(*entity);
    return zqJsReturnTrue(args);
}

bool worldPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    // The translation of the node-to-world matrix already contains the position, rotation and
    // scale of every ancestor. The division comes last because the whole matrix is in scene units.
    return entity && zqJsReturnVec3(cx, args,
                                    entity->getNodeToWorldTransform().getTranslation() / ZQEntityCc::kSceneUnitsPerUnit);
}

// The world point in the parent's space: through the inverse of the parent's world matrix.
bool setWorldPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetForThreeNumbers(cx, args, "expecting 3 arguments - x, y, z");
    if (!entity) return false;
    const cocos2d::Vec3 world = zqJsVec3Args(args, 0, kZQJsSceneUnitsPerUnit);
    // A node without a parent uses the identity, so its world point becomes its local position
    // unchanged.
    const cocos2d::Mat4 parentWorld =
        entity->getParent() ? entity->getParent()->getNodeToWorldTransform() : cocos2d::Mat4::IDENTITY;
    // Both the point and the matrix are in scene units here. With an unrotated, unscaled parent at
    // scene x 100, a script x of 3 becomes world 150 and then local 50. transformPoint is needed
    // because it applies the matrix's translation, which transformVector would leave out.
    entity->setPosition3D(parentWorld.getInversed().transformPoint(world));
    syncDynamicBody(*entity);
    return zqJsReturnTrue(args);
}

bool rotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    return entity && zqJsReturnVec3(cx, args, entity->getRotation3D());
}

bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetForThreeNumbers(cx, args, "expecting 3 arguments - x,y,z rotation");
    if (!entity) return false;
    // Each angle is wrapped while still a double. A float cannot hold every whole number above
    // 16777216, so narrowing a very large angle first would lose the degrees that remain after
    // wrapping. Because of the wrapping, rotation() may answer other numbers than the script
    // passed.
    entity->setRotation3D(cocos2d::Vec3(static_cast<float>(zqJsWrapAngle(args[0].toNumber())),
                                        static_cast<float>(zqJsWrapAngle(args[1].toNumber())),
                                        static_cast<float>(zqJsWrapAngle(args[2].toNumber()))));
    syncDynamicBody(*entity);
    return zqJsReturnTrue(args);
}

bool rotationQuat(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    return entity && zqJsReturnQuaternion(cx, args, entity->getRotationQuat());
}

bool setRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetForSetter(cx, args, "expecting 1 argument - Quaternion", &JS::Value::isObject,
                                             "expecting Quaternion argument");
    if (!entity) return false;
    // The rotation is read into a local first, so a failed read leaves the entity as it was. The
    // kind test let any object through; it is this read that refuses one with a component that is
    // NaN.
    cocos2d::Quaternion rotation;
    if (!jsToQuaternion(cx, args[0], &rotation)) return zqJsFailAfterReader(cx, "parsing arguments error");
    entity->setRotationQuat(rotation);
    syncDynamicBody(*entity);
    return zqJsReturnTrue(args);
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    // The axes are read one by one because they may differ; the node's single getScale is meant
    // for equal factors.
    return entity &&
           zqJsReturnVec3(cx, args, cocos2d::Vec3(entity->getScaleX(), entity->getScaleY(), entity->getScaleZ()));
}

bool setScale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetForThreeNumbers(cx, args, "expecting 3 arguments - x,y,z scale");
    if (!entity) return false;
    // No unit factor is passed here: a scale is a plain ratio, the same in script and scene units.
    const cocos2d::Vec3 factors = zqJsVec3Args(args, 0);
    entity->setScaleX(factors.x);
    entity->setScaleY(factors.y);
    entity->setScaleZ(factors.z);
    return zqJsReturnTrue(args);
}

bool transform(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    // This is the local matrix, and neither this method nor jsNewMat4 scales units. For a node at
    // scene x 100 the matrix holds a translation of 100, while position() answers 2. The script
    // gets a copy, so changing it does not move the entity.
    return entity && zqJsReturnObject(args, jsNewMat4(cx, entity->getNodeToParentTransform()));
}

bool setAdditionalTransform(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetForSetter(cx, args, "expecting 1 argument, Transformation Matrix",
                                             &JS::Value::isObject, "expecting Mat4 argument");
    if (!entity) return false;
    cocos2d::Mat4 matrix;
    // jsToMat4 reports its own error for anything but a "Mat4" object, so nothing is added here.
    // The matrix goes to the node as it is, which means that its translation counts in scene
    // units.
    if (!jsToMat4(cx, args[0], &matrix)) return false;
    entity->setAdditionalTransform(matrix);
    return zqJsReturnTrue(args);
}

// ---- hierarchy ----

bool parent(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    if (!entity) return false;
    // The cast gives null for a missing parent and for one that is a plain node and not an entity,
    // so climbing with parent() ends where the entities end.
    args.rval().set(zqJsEntityValue(dynamic_cast<ZQEntityCc*>(entity->getParent())));
    return true;
}

bool children(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    if (!entity) return false;
    // Direct children only, and of those only placed assets: other nodes and other kinds of entity
    // are skipped. The vector is rooted because appending and making script values may start a
    // garbage collection.
    JS::RootedValueVector values(cx);
    for (cocos2d::Node* child : entity->getChildren())
        if (auto* asset = dynamic_cast<ZQEntityAssetCc*>(child))
            if (!values.append(zqJsEntityValue(asset))) return false;
    return zqJsReturnArray(cx, args, values);
}

bool linkedEntities(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    if (!entity) return false;
    JS::RootedValueVector values(cx);
    // Linked entities that are not placed assets are left out, so the result can be shorter than
    // the entity's own list.
    for (ZQEntityCc* linked : entity->linkedEntities())
        if (auto* asset = dynamic_cast<ZQEntityAssetCc*>(linked))
            if (!values.append(zqJsEntityValue(asset))) return false;
    return zqJsReturnArray(cx, args, values);
}

bool addChild(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 arguments - child");
    if (!isEntityObject(args[0])) return zqJsFail(cx, "expecting entity argument");
    ZQEntityAssetCc* entity = thisAsset(args);
    // The argument's class was tested above, but its entity may be gone. That gives null and is
    // reported in the same way as a missing receiver.
    ZQEntityCc* child = zqJsPlacedEntityOf(args[0]);
    if (!entity || !child) return zqJsFail(cx, kZQJsNullReference);
    // This catches x.addChild(x); the walk below catches longer loops. If B is a child of A,
    // B.addChild(A) climbs from B to A, meets the child and is refused. Without it the tree would
    // hold a cycle, and anything that climbs through the parents would not end.
    if (child == static_cast<ZQEntityCc*>(entity)) return zqJsFail(cx, "self paranting is not allowed");
    // A node cannot hold one of its own ancestors.
    for (const cocos2d::Node* up = entity; up; up = up->getParent())
        if (up == child) return zqJsFail(cx, "self paranting is not allowed");
    // The child keeps its place in the world, so its local transform changes: position() can
    // answer other numbers afterwards although nothing moved on screen.
    zqJsReparentKeepingWorld(child, entity);
    return zqJsReturnTrue(args);
}

// The camera of the UI screen that the screen runner shows, if any.
const ZQEntityCc* runningUiCamera() {
    // Each step may come up empty: no hook installed, no screen running, an object of another
    // class, or a screen without a camera. Each of these ends in null, which lets camera() fall
    // back to the scene.
    const auto& running = ZQScriptHooks::get().runningUiObject;
    JSObject* ui = running ? running() : nullptr;
    const auto* screen = ui ? zqJsPrivate<ZQJsUiScreen>(ui, ZQJsPrivateKind::kUiScreen) : nullptr;
    return screen ? screen->cameraEntity() : nullptr;
}

// The own object of the camera entity that shows the entity (the one Scene.camera or
// Ui.camera gives): a separate wrapper would outlive the camera with nothing to tell it so.
// An entity made for a 2D object is shown by the UI screen on show, any other by its scene.
bool camera(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    if (!entity) return false;
    // An object model marks an entity made for a 2D object. If no UI camera is found for it, the
    // next line still tries the camera of its scene; with neither, the value is made from null.
    const ZQEntityCc* shownBy = entity->objectModel() ? runningUiCamera() : nullptr;
    if (!shownBy && entity->screenScene()) shownBy = entity->screenScene()->camera();
    args.rval().set(zqJsEntityValue(shownBy));
    return true;
}

// ---- appearance ----

bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetForSetter(cx, args, "expecting 1 argument - true/false", &JS::Value::isBoolean,
                                             "expecting boolean argument");
    if (!entity) return false;
    entity->setVisible(args[0].toBoolean());
    return zqJsReturnTrue(args);
}

bool setColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3 && args.length() != 4) return zqJsFail(cx, "expecting 3 (4) arguments - r,g,b (alpha optional)");
    // The count is 3 or 4 by now, so this tests exactly the arguments that are read below, an
    // optional alpha included.
    if (!zqJsNumbers(args, args.length())) return zqJsFail(cx, "expecting number arguments");
    ZQEntityAssetCc* entity = thisAsset(args);
    if (!entity) return zqJsFail(cx, kZQJsNullReference);
    // The channels run from 0 to 255 although they are stored as floats, so setColor(255, 0, 0) is
    // an opaque red. A missing alpha counts as 255, which means that the three-argument form also
    // undoes an earlier transparency.
    const cocos2d::Color4F color(zqJsFloat(args[0]), zqJsFloat(args[1]), zqJsFloat(args[2]),
                                 args.length() == 4 ? zqJsFloat(args[3]) : 255.0f);
    forEachComponent<ZQComponentAnimation3D>(*entity, [&color](ZQComponentAnimation3D* mesh) { mesh->setColor(color); });
    // The visitor answers true each time so that every animation is coloured; the result of the
    // walk carries nothing here and is dropped.
    forEachAnimation(*entity, [&color](ZQComponentAnimation* animation) {
        animation->setColor(color);
        return true;
    });
    forEachComponent<ZQComponentSubScene>(*entity, [&color](ZQComponentSubScene* sub) { sub->setColor(color); });
    return zqJsReturnTrue(args);
}

// Saturating comes first because converting a float beyond the range of an integer is undefined in
// C++. The clamp then fits the channel to a byte: 300 gives 255 and -20 gives 0, where a bare cast
// of 300 would wrap to 44.
uint8_t colorChannel(float value) {
    const int32_t channel = zqJsSaturatingInt(value);
    return static_cast<uint8_t>(channel < 0 ? 0 : channel > 255 ? 255 : channel);
}

// The colour of the first mesh; entities without a mesh answer white.
bool color(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    if (!entity) return false;
    cocos2d::Color4F first(255.0f, 255.0f, 255.0f, 255.0f);
    bool found = false;
    forEachComponent<ZQComponentAnimation3D>(*entity, [&](ZQComponentAnimation3D* mesh) {
        // The walk visits every mesh, and the flag makes the first one count. Colours of further
        // meshes, and of 2D animations or sub-scenes, do not show in the answer.
        if (!found) first = mesh->color();
        found = true;
    });
    return zqJsReturnObject(args, jsNewColor4B(cx, cocos2d::Color4B(colorChannel(first.r), colorChannel(first.g),
                                                                    colorChannel(first.b), colorChannel(first.a))));
}

// The entity's own meshes keep their tint and take the alpha; 2D animations take it as
// their animation object's alpha. Sub-scenes keep theirs: games reach them through
// setColor, whose alpha goes to their meshes too.
bool setOpacity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetForSetter(cx, args, "expecting 1 argument - alpha ", &JS::Value::isNumber,
                                             "expecting number argument");
    if (!entity) return false;
    // Here the alpha runs from 0 to 1, unlike the fourth argument of setColor. For meshes 0.5
    // becomes 127.5 on the 0 to 255 scale of their tint, while animation objects take the 0.5 as
    // it is.
    const float alpha = zqJsFloat(args[0]);
    forEachComponent<ZQComponentAnimation3D>(*entity, [alpha](ZQComponentAnimation3D* mesh) {
        // The tint is read, changed in its alpha and written back, which keeps each mesh's own
        // red, green and blue.
        cocos2d::Color4F tint = mesh->color();
        tint.a = alpha * 255.0f;
        mesh->setColor(tint);
    });
    const bool complete = forEachAnimation(*entity, [alpha](ZQComponentAnimation* animation) {
        // An animation component without its object stops the walk and makes the call fail. The
        // meshes, and the animations before this one, have taken the new alpha by then and keep
        // it.
        if (!animation->animationObject()) return false;
        animation->animationObject()->setAlpha(alpha);
        return true;
    });
    if (!complete) return zqJsFail(cx, "setOpacity error: Animation Node has no Animation asset.");
    return zqJsReturnTrue(args);
}

// Textures and shadows belong to the mesh components: an entity without meshes takes the
// call and changes nothing. The texture goes to the first mesh, shadow flags to every one.
bool setTexture(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetForSetter(cx, args, "expecting 1 argument - name of the texture",
                                             &JS::Value::isString, "expecting string argument");
    if (!entity) return false;
    for (ZQComponent* component : entity->components())
        if (auto* mesh = dynamic_cast<ZQComponentAnimation3D*>(component)) {
            // The name is converted inside the loop, so an entity without meshes does not convert
            // it at all. The break keeps further meshes on their own textures.
            mesh->setTexture(zqJsBytes(cx, args[0].toString()));
            break;
        }
    return zqJsReturnTrue(args);
}

// Every mesh of the entity takes the flag.
template <class Apply>
bool setShadowFlag(JSContext* cx, const JS::CallArgs& args, Apply apply) {
    // Both shadow setters share these checks and this walk; each passes in a small function that
    // applies the flag to one mesh. An entity without meshes passes the checks and still answers
    // true.
    ZQEntityAssetCc* entity =
        assetForSetter(cx, args, "expecting 1 argument - bool", &JS::Value::isBoolean, "expecting boolean argument");
    if (!entity) return false;
    for (ZQComponent* component : entity->components())
        if (auto* mesh = dynamic_cast<ZQComponentAnimation3D*>(component)) apply(*mesh, args[0].toBoolean());
    return zqJsReturnTrue(args);
}

bool setReceiveShadows(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setShadowFlag(cx, JS::CallArgsFromVp(argc, vp),
                         [](ZQComponentAnimation3D& mesh, bool on) { mesh.setReceiveShadows(on, true); });
}

bool setCastShadows(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setShadowFlag(cx, JS::CallArgsFromVp(argc, vp),
                         [](ZQComponentAnimation3D& mesh, bool on) { mesh.setCastShadow(on); });
}

bool globalDepth(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    // The sign is turned here and in setGlobalDepth, so the two agree: setGlobalDepth(5) stores a
    // z order of -5, and this answers 5.
    return entity && zqJsReturnNumber(args, -entity->getGlobalZOrder());
}

// The placed asset acts only in a scene drawn in global-z order ("Essential Mode" and
// "2D Mode") and on 2D screens.
bool setGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity =
        assetForSetter(cx, args, "expecting 1 arguments - z", &JS::Value::isNumber, "expecting number argument");
    if (!entity) return false;
    // The engine draws a higher global z order later, hence in front. With the sign turned, a
    // greater depth is drawn earlier and lies further back.
    entity->setGlobalZOrder(-zqJsFloat(args[0]));
    return zqJsReturnTrue(args);
}

// ---- bounds ----

template <class Box, Box (ZQEntityAssetCc::*Compute)() const, JSObject* (*Make)(JSContext*, const Box&)>
bool bounds(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The box computation and the maker are template parameters because a native is a bare
    // function pointer with no room for extra data. Each row of the method table thus gets a
    // function of its own from one body. No unit factor is applied here or in the makers.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    return entity && zqJsReturnObject(args, Make(cx, (entity->*Compute)()));
}

// ---- lifecycle ----

bool addRemoveCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - callback function");
    if (!thisAsset(args)) return zqJsFail(cx, kZQJsNullReference);
    // This tests for a truthy value, not for something callable: a non-empty string passes, while
    // null, undefined and 0 are refused.
    if (!JS::ToBoolean(args[0])) return zqJsFail(cx, "expecting callback function argument");
    // Games were made against a player that kept no callback; say so once.
    static bool told = false;
    // The flag is shared by all entities, so the line is logged once for the whole run and not
    // once for each entity.
    if (!told) zqLog("[Entity] addRemoveCallback: remove callbacks are not kept");
    told = true;
    return zqJsNoResult(args);
}

bool forceInit(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetWithoutArguments(cx, args);
    if (!entity) return false;
    entity->forceInit();
    return zqJsReturnTrue(args);
}

bool setAnimate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityAssetCc* entity = assetForSetter(cx, args, "expecting 1 argument - true/false", &JS::Value::isBoolean,
                                             "expecting boolean argument");
    if (!entity) return false;
    entity->setAnimate(args[0].toBoolean());
    return zqJsReturnTrue(args);
}

}  // namespace zqjs_entity
}  // namespace

// Shared with the other entity classes: any entity object answers them.
bool zqJsEntityRemove(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    // Accepts an object of any class whose private kind is an entity pointer, where thisAsset
    // insists on the class "Entity". That is what lets the other entity classes use the same
    // native.
    ZQEntityCc* entity = zqJsThis<ZQEntityCc>(args, ZQJsPrivateKind::kEntity);
    if (!entity) return zqJsFail(cx, kZQJsNullReference);
    // The pointer is not used after this call, since removal may end the entity.
    entity->remove();
    return zqJsReturnTrue(args);
}

bool zqJsEntityIsVisible(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQEntityCc* entity = zqJsThis<ZQEntityCc>(args, ZQJsPrivateKind::kEntity);
    if (!entity) return zqJsFail(cx, kZQJsNullReference);
    return zqJsReturnBool(args, entity->isVisible());
}

// True once the entity is gone (its object no longer names it).
bool zqJsEntityIsRemoved(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    // A missing entity is the answer here and not an error, so scripts can ask this of an object
    // whose other methods would fail. A this value that is no entity object also answers true.
    return zqJsReturnBool(args, zqJsThis<ZQEntityCc>(args, ZQJsPrivateKind::kEntity) == nullptr);
}

// The number in each row is just the length the function shows to scripts. The natives count their
// arguments themselves, so setWorldPosition is listed with 0 and still demands three. The bounds
// rows stand in parentheses because the commas of their template arguments would otherwise split
// the macro's arguments. JS_FS_END must stay last, as it marks the end of the table.
const JSFunctionSpec kZQJsEntityMethods[] = {
    JS_FN("id", zqjs_entity::id, 0, kZQJsMemberFlags),
    JS_FN("component", zqjs_entity::component, 1, kZQJsMemberFlags),
    JS_FN("components", zqjs_entity::components, 0, kZQJsMemberFlags),
    JS_FN("createComponent", zqjs_entity::createComponent, 2, kZQJsMemberFlags),
    JS_FN("removeComponent", zqjs_entity::removeComponent, 1, kZQJsMemberFlags),
    JS_FN("physics", zqjs_entity::physics, 1, kZQJsMemberFlags),
    JS_FN("position", zqjs_entity::position, 0, kZQJsMemberFlags),
    JS_FN("worldPosition", zqjs_entity::worldPosition, 0, kZQJsMemberFlags),
    JS_FN("setWorldPosition", zqjs_entity::setWorldPosition, 0, kZQJsMemberFlags),
    JS_FN("rotation", zqjs_entity::rotation, 0, kZQJsMemberFlags),
    JS_FN("rotationQuat", zqjs_entity::rotationQuat, 0, kZQJsMemberFlags),
    JS_FN("transform", zqjs_entity::transform, 0, kZQJsMemberFlags),
    JS_FN("setAdditionalTransform", zqjs_entity::setAdditionalTransform, 1, kZQJsMemberFlags),
    JS_FN("remove", zqJsEntityRemove, 0, kZQJsMemberFlags),
    JS_FN("addRemoveCallback", zqjs_entity::addRemoveCallback, 1, kZQJsMemberFlags),
    JS_FN("setTexture", zqjs_entity::setTexture, 1, kZQJsMemberFlags),
    JS_FN("setColor", zqjs_entity::setColor, 3, kZQJsMemberFlags),
    JS_FN("setOpacity", zqjs_entity::setOpacity, 1, kZQJsMemberFlags),
    JS_FN("color", zqjs_entity::color, 0, kZQJsMemberFlags),
    JS_FN("setPosition", zqjs_entity::setPosition, 3, kZQJsMemberFlags),
    JS_FN("setRotation", zqjs_entity::setRotation, 3, kZQJsMemberFlags),
    JS_FN("setRotationQuat", zqjs_entity::setRotationQuat, 1, kZQJsMemberFlags),
    JS_FN("setScale", zqjs_entity::setScale, 3, kZQJsMemberFlags),
    JS_FN("scale", zqjs_entity::scale, 0, kZQJsMemberFlags),
    JS_FN("linkedEntities", zqjs_entity::linkedEntities, 0, kZQJsMemberFlags),
    JS_FN("children", zqjs_entity::children, 0, kZQJsMemberFlags),
    JS_FN("parent", zqjs_entity::parent, 0, kZQJsMemberFlags),
    JS_FN("addChild", zqjs_entity::addChild, 1, kZQJsMemberFlags),
    JS_FN("setAnimate", zqjs_entity::setAnimate, 1, kZQJsMemberFlags),
    JS_FN("name", zqjs_entity::name, 0, kZQJsMemberFlags),
    JS_FN("setVisible", zqjs_entity::setVisible, 1, kZQJsMemberFlags),
    JS_FN("isVisible", zqJsEntityIsVisible, 0, kZQJsMemberFlags),
    JS_FN("levelName", zqjs_entity::levelName, 0, kZQJsMemberFlags),
    JS_FN("level", zqjs_entity::level, 0, kZQJsMemberFlags),
    JS_FN("localAABB", (zqjs_entity::bounds<cocos2d::AABB, &ZQEntityAssetCc::localAABB, jsNewAABB>), 0, kZQJsMemberFlags),
    JS_FN("transformedAABB", (zqjs_entity::bounds<cocos2d::AABB, &ZQEntityAssetCc::transformedAABB, jsNewAABB>), 0,
          kZQJsMemberFlags),
    JS_FN("worldAABB", (zqjs_entity::bounds<cocos2d::AABB, &ZQEntityAssetCc::worldAABB, jsNewAABB>), 0, kZQJsMemberFlags),
    JS_FN("transformedOBB", (zqjs_entity::bounds<cocos2d::OBB, &ZQEntityAssetCc::transformedOBB, jsNewOBB>), 0, kZQJsMemberFlags),
    JS_FN("worldOBB", (zqjs_entity::bounds<cocos2d::OBB, &ZQEntityAssetCc::worldOBB, jsNewOBB>), 0, kZQJsMemberFlags),
    JS_FN("camera", zqjs_entity::camera, 0, kZQJsMemberFlags),
    JS_FN("isRemoved", zqJsEntityIsRemoved, 0, kZQJsMemberFlags),
    JS_FN("setReceiveShadows", zqjs_entity::setReceiveShadows, 1, kZQJsMemberFlags),
    JS_FN("setCastShadows", zqjs_entity::setCastShadows, 1, kZQJsMemberFlags),
    JS_FN("globalDepth", zqjs_entity::globalDepth, 0, kZQJsMemberFlags),
    JS_FN("setGlobalDepth", zqjs_entity::setGlobalDepth, 1, kZQJsMemberFlags),
    JS_FN("forceInit", zqjs_entity::forceInit, 0, kZQJsMemberFlags),
    JS_FN("isCharacter", zqjs_entity::isCharacter, 0, kZQJsMemberFlags),
    JS_FN("model", zqjs_entity::model, 0, kZQJsMemberFlags),
    JS_FS_END,
};
