// The script class "Physics World": sphere and ray queries against the scene's physics
// world, filtered by a group name, an asset or an entity, and the time warp and sub-steps
// of its step. Nothing here scales: positions, radii and hit points are physics units, one
// of which is 50 scene units, the same unit as the positions of Entity.
#include <string>

#include "common/ZQLog.h"

#include "components/ZQComponentCollision.h"
#include "components/ZQComponentPhysics3D.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "script/ZQJs3D.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsModelReference.h"

namespace {
namespace zqjs_world {

constexpr const char* kInvalidFilter = "invalid filter, expecting type string/asset/entity";

ZQDiscreteDynamicsWorld* thisWorld(const JS::CallArgs& args) {
    return zqJsThis<ZQDiscreteDynamicsWorld>(args, ZQJsPrivateKind::kPhysicsWorld);
}

// The target a query's filter names. Without a filter: everything in groups 1..4.
struct Filter {
    int mask = 7;
    int group = 7;
    std::shared_ptr<ZQModel> asset;
    ZQEntityAssetCc* entity = nullptr;
};

// Group names as masks. The ground bit (static and kinematic bodies) is known to the
// sphere queries only; the ray query takes its name as any other text.
int maskOfName(const std::string& name, bool groundKnown) {
    struct Named {
        const char* name;
        int mask;
    };
    static constexpr Named kNames[] = {{"kSensor", kSensor}, {"kEnemy", kEnemy},       {"kPlatform", kPlatform},
                                       {"kCoin", kCoin},     {"kCharacter", kCharacter}};
    for (const Named& named : kNames)
        if (name == named.name) return named.mask;
    if (groundKnown && name == "kGround") return kStaticBody;
    return 7;
}

// Reads the optional third argument; false after reporting. An asset or entity that is
// gone is a null reference, not a filter that matches nothing.
bool readFilter(JSContext* cx, const JS::CallArgs& args, bool groundKnown, Filter* filter) {
    if (args.length() < 3) return true;
    const JS::HandleValue value = args[2];
    if (value.isString()) {
        filter->mask = maskOfName(zqJsBytes(cx, value.toString()), groundKnown);
        return true;
    }
    if (value.isObject() && zqJsIsInstance(&value.toObject(), ZQJsClassId::kAssetModel)) {
        filter->asset = zqJsModelOf(&value.toObject());
        if (!filter->asset) return zqJsFail(cx, kZQJsNullReference);
        return true;
    }
    if (value.isObject() && zqJsIsInstance(&value.toObject(), ZQJsClassId::kEntity)) {
        filter->entity = dynamic_cast<ZQEntityAssetCc*>(zqJsPlacedEntityOf(value));
        if (!filter->entity) return zqJsFail(cx, kZQJsNullReference);
        return true;
    }
    return zqJsFail(cx, kInvalidFilter);
}

// The checks the sphere queries share, then the filter; null after reporting.
ZQDiscreteDynamicsWorld* sphereQuery(JSContext* cx, const JS::CallArgs& args, btVector3* position, float* radius,
                                     Filter* filter) {
    if (args.length() != 2 && args.length() != 3)
        return zqJsFail(cx, "expecting 2 arguments. position, radius, filter:optional"), nullptr;
    if (!args[0].isObject() || !args[1].isNumber())
        return zqJsFail(cx, "expecting 1 Vec3 and 1 number argument"), nullptr;
    ZQDiscreteDynamicsWorld* world = zqJsReceiver(cx, thisWorld(args));
    if (!world || !readFilter(cx, args, true, filter)) return nullptr;
    cocos2d::Vec3 point;
    if (!jsToVec3(cx, args[0], &point)) return nullptr;
    *position = zqbt::toBt(point);
    *radius = zqJsFloat(args[1]);
    return world;
}

JSObject* componentObject(const ZQComponent* component) { return component ? component->getJsObject() : nullptr; }

// Each hit as the value `make` gives for it; false when the engine fails.
template <class Make>
bool hitList(JSContext* cx, const std::vector<ZQPhysicsHit>& hits, const Make& make,
             JS::MutableHandleValue list) {
    JS::RootedValueVector values(cx);
    JS::RootedValue value(cx);
    for (const ZQPhysicsHit& hit : hits) {
        JSObject* object = componentObject(hit.component);
        if (!object) continue;
        if (!make(hit, object, &value) || !values.append(value)) return false;
    }
    JSObject* array = zqJsNewArray(cx, values);
    if (!array) return false;
    list.setObject(*array);
    return true;
}

// {bodies, sensors}, each made by `make`.
template <class Make>
bool returnHits(JSContext* cx, const JS::CallArgs& args, const ZQPhysicsHits& hits, const Make& make) {
    JS::RootedValue bodies(cx), sensors(cx);
    if (!hitList(cx, hits.bodies, make, &bodies) || !hitList(cx, hits.sensors, make, &sensors))
        return false;
    JSObject* result = zqJsNewPair(cx, "bodies", bodies, "sensors", sensors);
    return result && zqJsReturnObject(args, result);
}

template <class Query>
auto byFilter(const Filter& filter, const Query& query) {
    if (filter.asset) return query(filter.asset);
    if (filter.entity) return query(filter.entity);
    return query(filter.mask, filter.group);
}

bool checkSphereCollision(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    btVector3 position;
    float radius = 0.0f;
    Filter filter;
    ZQDiscreteDynamicsWorld* world = sphereQuery(cx, args, &position, &radius, &filter);
    if (!world) return false;
    return zqJsReturnBool(args, byFilter(filter, [&](auto... target) {
                              return world->checkSphere(position, radius, target...);
                          }));
}

bool getSphereCollisions(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    btVector3 position;
    float radius = 0.0f;
    Filter filter;
    ZQDiscreteDynamicsWorld* world = sphereQuery(cx, args, &position, &radius, &filter);
    if (!world) return false;
    const ZQPhysicsHits hits =
        byFilter(filter, [&](auto... target) { return world->sphereCollisions(position, radius, target...); });
    return returnHits(cx, args, hits, [](const ZQPhysicsHit&, JSObject* object, JS::MutableHandleValue value) {
        value.setObject(*object);
        return true;
    });
}

bool rayTest(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2 && args.length() != 3)
        return zqJsFail(cx, "expecting 3 arguments. from, to, filter:optional");
    if (!args[0].isObject() || !args[1].isObject()) return zqJsFail(cx, "expecting Vec3 arguments");
    ZQDiscreteDynamicsWorld* world = zqJsReceiver(cx, thisWorld(args));
    Filter filter;
    if (!world || !readFilter(cx, args, false, &filter)) return false;
    cocos2d::Vec3 from, to;
    if (!jsToVec3(cx, args[0], &from) || !jsToVec3(cx, args[1], &to)) return false;
    const ZQPhysicsHits hits = byFilter(
        filter, [&](auto... target) { return world->rayCollisions(zqbt::toBt(from), zqbt::toBt(to), target...); });
    return returnHits(cx, args, hits, [cx](const ZQPhysicsHit& hit, JSObject* object, JS::MutableHandleValue value) {
        JS::RootedValue component(cx, JS::ObjectValue(*object));
        JS::RootedValue point(cx, zqJsObjectOrNull(jsNewVec3(cx, zqbt::fromBt(hit.point))));
        JSObject* pair = zqJsNewPair(cx, "object", component, "hitPoint", point);
        if (!pair) return false;
        value.setObject(*pair);
        return true;
    });
}

bool timeWarp(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!zqJsCheckArguments(cx, args, 0, "expecting 0 arguments")) return false;
    ZQDiscreteDynamicsWorld* world = zqJsReceiver(cx, thisWorld(args));
    return world && zqJsReturnNumber(args, world->timeWarp());
}

bool subSteps(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!zqJsCheckArguments(cx, args, 0, "expecting 0 arguments")) return false;
    ZQDiscreteDynamicsWorld* world = zqJsReceiver(cx, thisWorld(args));
    return world && zqJsReturnNumber(args, world->subSteps());
}

// The world refuses a time warp or sub-step count that would stall or poison its step
// (negative, NaN, infinite) and clamps sub-steps; the call still succeeds, as scripts
// expect, but the refusal is logged rather than passed over in silence.
void logRefused(const char* what, double value) {
    zqLog("[Physics World] %s: %g refused, the value stays as it was", what, value);
}

bool setTimeWarp(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!zqJsCheckArguments(cx, args, 1, "expecting 1 argument - timeWarp", &JS::Value::isNumber,
                            "expecting number argument"))
        return false;
    ZQDiscreteDynamicsWorld* world = zqJsReceiver(cx, thisWorld(args));
    if (!world) return false;
    if (!world->setTimeWarp(zqJsFloat(args[0]))) logRefused("setTimeWarp", args[0].toNumber());
    return zqJsReturnTrue(args);
}

// The kind is not tested: any value is read by number reading.
bool setTimeStep(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!zqJsCheckArguments(cx, args, 1, "expecting 1 argument - timeStep")) return false;
    ZQDiscreteDynamicsWorld* world = zqJsReceiver(cx, thisWorld(args));
    if (!world) return false;
    const double value = zqJsNumber(args[0]);
    if (!world->setTimeWarp(static_cast<float>(value))) logRefused("setTimeStep", value);
    return zqJsReturnTrue(args);
}

bool setSubSteps(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!zqJsCheckArguments(cx, args, 1, "expecting 1 argument - steps", &JS::Value::isNumber,
                            "expecting number argument"))
        return false;
    ZQDiscreteDynamicsWorld* world = zqJsReceiver(cx, thisWorld(args));
    if (!world) return false;
    if (!world->setSubSteps(zqJsFloat(args[0]))) logRefused("setSubSteps", args[0].toNumber());
    return zqJsReturnTrue(args);
}

}  // namespace zqjs_world
}  // namespace

const JSFunctionSpec kZQJsPhysicsWorldMethods[] = {
    JS_FN("checkSphereCollision", zqjs_world::checkSphereCollision, 2, kZQJsMemberFlags),
    JS_FN("getSphereCollisions", zqjs_world::getSphereCollisions, 2, kZQJsMemberFlags),
    JS_FN("rayTest", zqjs_world::rayTest, 2, kZQJsMemberFlags),
    JS_FN("timeWarp", zqjs_world::timeWarp, 0, kZQJsMemberFlags),
    JS_FN("setTimeWarp", zqjs_world::setTimeWarp, 1, kZQJsMemberFlags),
    JS_FN("subSteps", zqjs_world::subSteps, 0, kZQJsMemberFlags),
    JS_FN("setSubSteps", zqjs_world::setSubSteps, 1, kZQJsMemberFlags),
    JS_FN("timeStep", zqjs_world::timeWarp, 0, kZQJsMemberFlags),
    JS_FN("setTimeStep", zqjs_world::setTimeStep, 1, kZQJsMemberFlags),
    JS_FS_END,
};
