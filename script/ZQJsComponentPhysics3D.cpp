// The script class "ComponentPhysics3D": a placed asset's rigid body as scripts drive it:
// body type and physics, velocities, factors, gravity, mass and material, the collision
// shape, filtering and the contacts of the last step. Nothing here scales: velocities,
// positions and scales are physics units (one is 50 scene units, the unit of
// Entity.position), shape rotations degrees, angular velocities radians per second.
#include <string>

#include "components/ZQComponentPhysics3D.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsComponentCalls.h"
#include "script/ZQJsShapeCalls.h"

namespace {
namespace zqjs_physics3d {

using Body = ZQComponentPhysics3D;
using Calls = ZQJsComponentCalls<Body, ZQJsClassId::kComponentPhysics3D>;
using Shape = ZQJsShapeCalls<Body, ZQJsClassId::kComponentPhysics3D>;
using Vec3 = cocos2d::Vec3;

// These texts reach scripts as the error of a failed call. They are shared so that natives of the
// same shape fail with the same words, and a change to one shows in each native that uses it.
constexpr const char* kBoolean = "expecting 1 argument - boolean";
constexpr const char* kVelocity = "expecting 3 arguments - x,y,z velocity";
constexpr const char* kThree = "expecting 3 argument - x,y,z";
constexpr const char* kThreeNumbers = "expecting 3 number arguments";

// ---- body type, physics and activation ----

bool setActive(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The table binds this native under two names, setActive and setDynamic, so a change here
    // alters both.
    return Calls::setBool(cx, argc, vp, kBoolean, [](Body& b, bool on) { b.setEnabled(on); });
}

// "kNo" is an old name of "kNone"; any text outside the four types changes nothing.
bool setType(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // A null result means the failure is already reported, whether it was the count, the kind or
    // the component. The caller only has to return false and must not report again.
    Body* body = Calls::checked(cx, args, 1, "expecting 1 argument - string", &JS::Value::isString,
                                "expecting string argument");
    if (!body) return false;
    std::string type = zqJsBytes(cx, args[0].toString());
    // The old name is replaced before the test below, so the component is handed "kNone" and does
    // not need to know the alias. The comparison is exact: "kdynamic" fails the call and leaves
    // the body as it was.
    if (type == "kNo") type = "kNone";
    if (type != "kDynamic" && type != "kKinematic" && type != "kStatic" && type != "kNone")
        return zqJsFail(cx, "uknown type");
    body->setBodyType(type);
    return zqJsReturnTrue(args);
}

// The value is passed on as an event of the component. Nothing is stored by this native itself.
bool setCreated(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::setBool(cx, argc, vp, kBoolean, [](Body& b, bool value) { b.emitCreated(value); });
}
// What the lambda returns picks the zqJsReturnValue overload, and so the kind of the script's
// result. Text has to come as std::string: a plain character pointer would convert to bool first
// and scripts would get true instead of the text.
bool type(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::get(cx, argc, vp, [](Body& b) { return b.bodyType(); });
}
// This switch is separate from setActive: it goes to setPhysics of the component, the other to
// setEnabled.
bool setPhysics(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::setBool(cx, argc, vp, kBoolean, [](Body& b, bool on) { b.setPhysics(on); });
}
bool isPhysics(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::get(cx, argc, vp, [](Body& b) { return b.isPhysics(); });
}
// The script gets true once the component's method has run. That says the receiver was valid, not
// that the body changed.
bool activateBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::act(cx, argc, vp, [](Body& b) { b.activateBody(); });
}

// The state is set, not forced: Bullet keeps a body that never deactivates (or never
// simulates) as it is, so false does not undo an earlier true. Nothing without a body.
bool disableDeactivation(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::setBool(cx, argc, vp, kBoolean, [](Body& b, bool on) {
        // Bullet does not put a body in the DISABLE_DEACTIVATION state to sleep, so it goes on
        // being simulated even at rest. ACTIVE_TAG is the ordinary awake state, from which a
        // resting body may fall asleep again.
        if (b.rigidBody()) b.rigidBody()->setActivationState(on ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    });
}

bool rebuildShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::act(cx, argc, vp, [](Body& b) { b.rebuildShape(); });
}

// ---- filtering ----

bool setCollisionGroup(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The group arrives as free text. Neither this native nor setText compares it with a list of
    // known groups, unlike setType with its four names.
    return Calls::setText(cx, argc, vp, "expecting 1 argument - group",
                          [](Body& b, const std::string& group) { b.setCollisionGroup(group); });
}
bool collisionGroup(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::get(cx, argc, vp, [](Body& b) { return b.collisionGroupName(); });
}

// A group name, or an "Asset Model" object (the asset's id becomes the filter).
bool setAffectedAsset(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr const char* kKind = "expecting string or Asset argument";
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - group or asset");
    // Only the rough kind is tested before the receiver. The class of an object is tested after
    // it, so on a component that is gone a wrong object is reported as a null reference, not as a
    // wrong kind.
    if (!args[0].isString() && !args[0].isObject()) return zqJsFail(cx, kKind);
    Body* body = zqJsReceiver(cx, Calls::self(args));
    if (!body) return false;
    if (args[0].isString()) {
        // The type of the argument picks the overload of setAffectedAsset: text is taken as a
        // group name, a shared model as an asset.
        body->setAffectedAsset(zqJsBytes(cx, args[0].toString()));
        return zqJsReturnTrue(args);
    }
    if (!zqJsIsInstance(&args[0].toObject(), ZQJsClassId::kAssetModel)) return zqJsFail(cx, kKind);
    const std::shared_ptr<ZQModel> asset = zqJsModelOf(&args[0].toObject());
    // The object can be of the right class and still have no model behind it. That is a null
    // reference, and the previous filter stays in place.
    if (!asset) return zqJsFail(cx, kZQJsNullReference);
    body->setAffectedAsset(asset);
    return zqJsReturnTrue(args);
}

// ---- contacts ----

// The entity named by the argument; null after reporting.
ZQEntityCc* contactEntity(JSContext* cx, const JS::CallArgs& args, Body** body) {
    // The caller must have made sure that there is an argument. The comma reports the error first
    // and then yields null, because the false from zqJsFail cannot be returned as a pointer.
    if (!args[0].isObject()) return zqJsFail(cx, "expecting Entity argument"), nullptr;
    *body = zqJsReceiver(cx, Calls::self(args));
    // The body is settled before the entity, so an entity returned from here implies that *body is
    // set too. The callers rely on that and test only the entity.
    if (!*body) return nullptr;
    if (!zqJsIsInstance(&args[0].toObject(), ZQJsClassId::kEntity))
        return zqJsFail(cx, "expecting Entity argument"), nullptr;
    // An Entity object whose native entity is gone is reported as a null reference, and null is
    // returned.
    return zqJsReceiver(cx, zqJsEntityOf(args[0]));
}

// The property is enumerable and neither read-only nor permanent, so scripts can list, change or
// delete it like a field they wrote themselves. False means that the engine failed, and the caller
// has to stop.
bool defineValue(JSContext* cx, JS::HandleObject object, const char* name, JS::HandleValue value) {
    return JS_DefineProperty(cx, object, name, value, JSPROP_ENUMERATE);
}

// {entity, collisionPoints: [{impulse, position, normal}], totalImpulse}.
JSObject* contactRecord(JSContext* cx, const ZQEntityCc* entity, const std::vector<btManifoldPoint>& points) {
    // Each new object below may start a garbage collection. The records already made are held only
    // by this list, so it has to be a rooted one.
    JS::RootedValueVector list(cx);
    float total = 0.0f;
    JS::RootedValue value(cx);
    for (const btManifoldPoint& point : points) {
        JS::RootedObject record(cx, JS_NewPlainObject(cx));
        if (!record) return nullptr;
        // The total is the plain sum over the points: impulses 0.5 and 1.25 give 1.75. An entity
        // without points gives 0 and an empty array.
        total += point.m_appliedImpulse;
        value = zqJsNumberValue(point.m_appliedImpulse);
        if (!defineValue(cx, record, "impulse", value)) return nullptr;
        // Bullet keeps a contact as a pair, A and B. The position is the point on B in world
        // space, and the normal below points from B towards A. Which of the two is this
        // component's body is not sorted out here.
        value = zqJsObjectOrNull(jsNewVec3(cx, zqbt::fromBt(point.m_positionWorldOnB)));
        if (!defineValue(cx, record, "position", value)) return nullptr;
        value = zqJsObjectOrNull(jsNewVec3(cx, zqbt::fromBt(point.m_normalWorldOnB)));
        // The record joins the list only when its three properties are defined. Running out of
        // memory in the append fails the whole result, so scripts do not get a shortened list.
        if (!defineValue(cx, record, "normal", value) || !list.append(JS::ObjectValue(*record))) return nullptr;
    }
    JS::RootedObject result(cx, JS_NewPlainObject(cx));
    if (!result) return nullptr;
    value = zqJsEntityValue(entity);
    if (!defineValue(cx, result, "entity", value)) return nullptr;
    // The array is a bare pointer, which is only right because it goes into the rooted value
    // before anything else can allocate. Put no engine call between this line and setObject.
    JSObject* array = zqJsNewArray(cx, list);
    if (!array) return nullptr;
    value.setObject(*array);
    if (!defineValue(cx, result, "collisionPoints", value)) return nullptr;
    value = zqJsNumberValue(total);
    if (!defineValue(cx, result, "totalImpulse", value)) return nullptr;
    // The caller receives an unrooted pointer and has to store it in a rooted place before its
    // next engine call.
    return result;
}

// Two forms in one native: with an entity the result is its record or null, without arguments an
// array with one record for each entity in contact. An empty contact map gives an empty array, not
// null.
bool collisionData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() > 1) return zqJsFail(cx, "expecting 0 or 1 arguments - entity[optional]");
    Body* body = nullptr;
    if (args.length() == 1) {
        ZQEntityCc* entity = contactEntity(cx, args, &body);
        if (!entity) return false;
        // The entity's address is the key. The iterator is compared with the end from a second
        // call to contacts(), so that method must return a reference to the same map and not a
        // copy.
        const auto found = body->contacts().find(entity);
        // No contact with the entity is a normal answer: the call succeeds with null. False is
        // kept for failures.
        if (found == body->contacts().end()) {
            args.rval().setNull();
            return true;
        }
        JSObject* record = contactRecord(cx, found->first, found->second.points);
        return record && zqJsReturnObject(args, record);
    }
    body = zqJsReceiver(cx, Calls::self(args));
    if (!body) return false;
    JS::RootedValueVector records(cx);
    for (const auto& [entity, contact] : body->contacts()) {
        JSObject* record = contactRecord(cx, entity, contact.points);
        // The append roots the record at once, before the next round allocates again. One failed
        // record ends the call, and the records collected so far are dropped.
        if (!record || !records.append(JS::ObjectValue(*record))) return false;
    }
    return zqJsReturnArray(cx, args, records);
}

bool hasCollision(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - entity");
    Body* body = nullptr;
    ZQEntityCc* entity = contactEntity(cx, args, &body);
    // An entry in the map is enough for true, whatever the number of its points. The lookup is by
    // the same key as in collisionData, so true here means a record rather than null there.
    return entity && zqJsReturnBool(args, body->contacts().count(entity) != 0);
}

// ---- motion ----

bool setLinearVelocity(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The velocity has to come as three separate numbers. A single Vec3 object fails the count
    // check, even though linearVelocity returns a Vec3: scripts pass its x, y and z.
    return Calls::setThree(cx, argc, vp, kVelocity, "expecting number arguments",
                           [](Body& b, const Vec3& v) { b.setLinearVelocity(v); });
}
bool linearVelocity(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::get(cx, argc, vp, [](Body& b) { return b.linearVelocity(); });
}
bool setAngularVelocity(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::setThree(cx, argc, vp, kVelocity, "expecting number arguments",
                           [](Body& b, const Vec3& v) { b.setAngularVelocity(v); });
}
bool angularVelocity(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::get(cx, argc, vp, [](Body& b) { return b.angularVelocity(); });
}
// One call for both velocities, so a script need not set the linear and the angular one to zero in
// turn.
bool clearVelocities(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::act(cx, argc, vp, [](Body& b) { b.clearVelocities(); });
}

// Where the body will be after the time at its present velocities. Without a body:
// where the entity is, in physics units.
bool predictedPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Body* body = Calls::checked(cx, args, 1, "expecting 1 argument - time", &JS::Value::isNumber,
                                "expecting number argument");
    if (!body) return false;
    if (btRigidBody* rigid = body->rigidBody()) {
        btTransform predicted;
        // Bullet moves a copy of the transform by the present velocities and leaves the body
        // alone. Forces and obstacles on the way do not count: from (1, 2, 0) at velocity (2, 0,
        // 0), a time of 0.5 gives (2, 2, 0). Only the origin is returned, the predicted rotation
        // is dropped.
        rigid->predictIntegratedTransform(zqJsFloat(args[0]), predicted);
        return zqJsReturnVec3(cx, args, zqbt::fromBt(predicted.getOrigin()));
    }
    // Here the time has been checked but plays no part. The world position in scene units is
    // divided by the units per physics unit: with 50, an x of 100 gives 2. A component without an
    // entity answers (0, 0, 0).
    const ZQEntityAssetCc* entity = body->entity();
    const Vec3 place = entity ? entity->getNodeToWorldTransform().getTranslation() / ZQEntityCc::kSceneUnitsPerUnit
                              : Vec3();
    return zqJsReturnVec3(cx, args, place);
}

// In Bullet the factor scales forces and impulses along each axis: 1 leaves an axis free and 0
// blocks it, so (1, 1, 0) keeps them within the x-y plane.
bool setLinearFactor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::setThree(cx, argc, vp, kThree, kThreeNumbers, [](Body& b, const Vec3& v) { b.setLinearFactor(v); });
}
bool linearFactor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::get(cx, argc, vp, [](Body& b) { return b.linearFactor(); });
}
// The same idea for turning: in Bullet (0, 1, 0) lets torque act about the y axis alone.
bool setAngularFactor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::setThree(cx, argc, vp, kThree, kThreeNumbers, [](Body& b, const Vec3& v) { b.setAngularFactor(v); });
}
bool angularFactor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::get(cx, argc, vp, [](Body& b) { return b.angularFactor(); });
}
// This goes to the one component and not to a physics world, so bodies can be given different
// gravities.
bool setGravity(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::setThree(cx, argc, vp, kThree, kThreeNumbers, [](Body& b, const Vec3& v) { b.setGravity(v); });
}
bool gravity(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::get(cx, argc, vp, [](Body& b) { return b.gravity(); });
}

// ---- mass and material ----

bool setRestitution(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Only the kind is checked. Neither this native nor setNumber limits the range, so a negative
    // restitution is handed to the component as it is. The same holds for friction, mass and the
    // dampings below.
    return Calls::setNumber(cx, argc, vp, "expecting 1 argument - restitution",
                            [](Body& b, float value) { b.setRestitution(value); });
}
bool restitution(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::get(cx, argc, vp, [](Body& b) { return b.restitution(); });
}
bool setFriction(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::setNumber(cx, argc, vp, "expecting 1 argument - friction",
                            [](Body& b, float value) { b.setFriction(value); });
}
bool friction(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::get(cx, argc, vp, [](Body& b) { return b.friction(); });
}
// Zero is not held back here. It is a special value in Bullet, where a mass of 0 marks a body that
// forces do not move.
bool setMass(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::setNumber(cx, argc, vp, "expecting 1 arguments - mass",
                            [](Body& b, float value) { b.setMass(value); });
}
bool mass(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::get(cx, argc, vp, [](Body& b) { return b.mass(); });
}
// Bullet itself takes the linear and the angular damping together in one call. Scripts set them
// apart, so joining the two is left to the component.
bool setLinearDamping(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::setNumber(cx, argc, vp, "expecting 1 arguments - damping",
                            [](Body& b, float value) { b.setLinearDamping(value); });
}
bool linearDamping(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::get(cx, argc, vp, [](Body& b) { return b.linearDamping(); });
}
bool setAngularDamping(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::setNumber(cx, argc, vp, "expecting 1 arguments - damping",
                            [](Body& b, float value) { b.setAngularDamping(value); });
}
bool angularDamping(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::get(cx, argc, vp, [](Body& b) { return b.angularDamping(); });
}

}  // namespace zqjs_physics3d
}  // namespace

// The Shape rows bind natives shared with the collision sensor, so a change to those reaches both
// classes. The exception is setMesh, a template whose flag is true here and false for the sensor.
// The number in a row only sets the function's length property: collisionData has 0 and still
// takes an optional entity. JS_FS_END has to remain the last row.
const JSFunctionSpec kZQJsComponentPhysics3DMethods[] = {
    JS_FN("setActive", zqjs_physics3d::setActive, 1, kZQJsMemberFlags),
    JS_FN("setDynamic", zqjs_physics3d::setActive, 1, kZQJsMemberFlags),
    JS_FN("setType", zqjs_physics3d::setType, 1, kZQJsMemberFlags),
    JS_FN("setCreated", zqjs_physics3d::setCreated, 1, kZQJsMemberFlags),
    JS_FN("type", zqjs_physics3d::type, 0, kZQJsMemberFlags),
    JS_FN("setPhysics", zqjs_physics3d::setPhysics, 1, kZQJsMemberFlags),
    JS_FN("isPhysics", zqjs_physics3d::isPhysics, 0, kZQJsMemberFlags),
    JS_FN("setCollisionGroup", zqjs_physics3d::setCollisionGroup, 1, kZQJsMemberFlags),
    JS_FN("collisionGroup", zqjs_physics3d::collisionGroup, 0, kZQJsMemberFlags),
    JS_FN("activateBody", zqjs_physics3d::activateBody, 0, kZQJsMemberFlags),
    JS_FN("setLinearVelocity", zqjs_physics3d::setLinearVelocity, 3, kZQJsMemberFlags),
    JS_FN("linearVelocity", zqjs_physics3d::linearVelocity, 0, kZQJsMemberFlags),
    JS_FN("setAngularVelocity", zqjs_physics3d::setAngularVelocity, 3, kZQJsMemberFlags),
    JS_FN("angularVelocity", zqjs_physics3d::angularVelocity, 0, kZQJsMemberFlags),
    JS_FN("rebuildShape", zqjs_physics3d::rebuildShape, 0, kZQJsMemberFlags),
    JS_FN("disableDeactivation", zqjs_physics3d::disableDeactivation, 1, kZQJsMemberFlags),
    JS_FN("predictedPosition", zqjs_physics3d::predictedPosition, 1, kZQJsMemberFlags),
    JS_FN("setLinearFactor", zqjs_physics3d::setLinearFactor, 3, kZQJsMemberFlags),
    JS_FN("linearFactor", zqjs_physics3d::linearFactor, 0, kZQJsMemberFlags),
    JS_FN("setAngularFactor", zqjs_physics3d::setAngularFactor, 3, kZQJsMemberFlags),
    JS_FN("angularFactor", zqjs_physics3d::angularFactor, 0, kZQJsMemberFlags),
    JS_FN("setRestitution", zqjs_physics3d::setRestitution, 1, kZQJsMemberFlags),
    JS_FN("restitution", zqjs_physics3d::restitution, 0, kZQJsMemberFlags),
    JS_FN("setGravity", zqjs_physics3d::setGravity, 3, kZQJsMemberFlags),
    JS_FN("setFriction", zqjs_physics3d::setFriction, 1, kZQJsMemberFlags),
    JS_FN("friction", zqjs_physics3d::friction, 0, kZQJsMemberFlags),
    JS_FN("gravity", zqjs_physics3d::gravity, 0, kZQJsMemberFlags),
    JS_FN("setShapeType", zqjs_physics3d::Shape::setShapeType, 1, kZQJsMemberFlags),
    JS_FN("shapeType", zqjs_physics3d::Shape::shapeType, 0, kZQJsMemberFlags),
    JS_FN("setMesh", zqjs_physics3d::Shape::setMesh<true>, 1, kZQJsMemberFlags),
    JS_FN("mesh", zqjs_physics3d::Shape::mesh, 0, kZQJsMemberFlags),
    JS_FN("setMass", zqjs_physics3d::setMass, 1, kZQJsMemberFlags),
    JS_FN("mass", zqjs_physics3d::mass, 0, kZQJsMemberFlags),
    JS_FN("parentEntity", zqJsComponentParentEntity, 0, kZQJsMemberFlags),
    JS_FN("setShapePosition", zqjs_physics3d::Shape::setShapePosition, 3, kZQJsMemberFlags),
    JS_FN("shapePosition", zqjs_physics3d::Shape::shapePosition, 0, kZQJsMemberFlags),
    JS_FN("setShapeRotation", zqjs_physics3d::Shape::setShapeRotation, 3, kZQJsMemberFlags),
    JS_FN("shapeRotation", zqjs_physics3d::Shape::shapeRotation, 0, kZQJsMemberFlags),
    JS_FN("setShapeScale", zqjs_physics3d::Shape::setShapeScale, 3, kZQJsMemberFlags),
    JS_FN("shapeScale", zqjs_physics3d::Shape::shapeScale, 0, kZQJsMemberFlags),
    JS_FN("collisionData", zqjs_physics3d::collisionData, 0, kZQJsMemberFlags),
    JS_FN("hasCollision", zqjs_physics3d::hasCollision, 1, kZQJsMemberFlags),
    JS_FN("setAffectedAsset", zqjs_physics3d::setAffectedAsset, 1, kZQJsMemberFlags),
    JS_FN("affectedAsset", zqjs_physics3d::Shape::affectedAsset, 0, kZQJsMemberFlags),
    JS_FN("clearVelocities", zqjs_physics3d::clearVelocities, 0, kZQJsMemberFlags),
    JS_FN("name", zqJsComponentName, 0, kZQJsMemberFlags),
    JS_FN("setLinearDamping", zqjs_physics3d::setLinearDamping, 1, kZQJsMemberFlags),
    JS_FN("linearDamping", zqjs_physics3d::linearDamping, 0, kZQJsMemberFlags),
    JS_FN("setAngularDamping", zqjs_physics3d::setAngularDamping, 1, kZQJsMemberFlags),
    JS_FN("angularDamping", zqjs_physics3d::angularDamping, 0, kZQJsMemberFlags),
    JS_FS_END,
};
