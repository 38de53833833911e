// The script class "ComponentCollision": a placed asset's collision sensor as scripts see
// it: on or off, the entity that last began touching it, its shape and mesh, and what it
// is affected by. Also the two natives that the body and the sensor classes share.
#include <string>

#include "components/ZQComponentCollision.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityLevelPathCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsComponentCalls.h"
#include "script/ZQJsShapeCalls.h"

namespace {
namespace zqjs_collision {

using Sensor = ZQComponentCollision;
using Calls = ZQJsComponentCalls<Sensor, ZQJsClassId::kComponentCollision>;
using Shape = ZQJsShapeCalls<Sensor, ZQJsClassId::kComponentCollision>;

bool setActive(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::setBool(cx, argc, vp, "expecting 1 argument - boolean", [](Sensor& s, bool on) { s.setEnabled(on); });
}

// The level path holds no script object of its own: scripts get a fresh "ScenePath" of
// its scene for it.
bool collisionObject(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Sensor* sensor = Calls::checked(cx, args, 0, "expecting 0 arguments");
    if (!sensor) return false;
    ZQEntityCc* touched = sensor->lastContact();
    if (dynamic_cast<ZQEntityLevelPathCc*>(touched)) {
        ZQScreenScene3D* scene = touched->screenScene();
        JS::RootedObject sceneObject(cx, scene ? scene->getJsObject() : nullptr);
        return zqJsReturnObject(args, sceneObject ? zqJsNewScenePath(cx, sceneObject) : nullptr);
    }
    args.rval().set(zqJsEntityValue(touched));
    return true;
}

bool rebuildShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return Calls::act(cx, argc, vp, [](Sensor& s) { s.rebuildShape(); });
}

// A group name or an "Asset Model" object. An object of another class is no asset: it is
// refused with the text of a wrong kind.
bool setAffectedAsset(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr const char* kKind = "expecting string argument";
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - group or asset");
    if (!args[0].isString() && !args[0].isObject()) return zqJsFail(cx, kKind);
    Sensor* sensor = zqJsReceiver(cx, Calls::self(args));
    if (!sensor) return false;
    if (args[0].isString()) {
        sensor->setAffectedAssetByName(zqJsBytes(cx, args[0].toString()));
        return zqJsReturnTrue(args);
    }
    if (!zqJsIsInstance(&args[0].toObject(), ZQJsClassId::kAssetModel)) return zqJsFail(cx, kKind);
    const std::shared_ptr<ZQModel> asset = zqJsModelOf(&args[0].toObject());
    if (!asset) return zqJsFail(cx, kZQJsNullReference);
    sensor->setAffectedAssetModel(asset);
    return zqJsReturnTrue(args);
}

}  // namespace zqjs_collision
}  // namespace

bool zqJsComponentParentEntity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQComponent* component = zqJsThis<ZQComponent>(args, ZQJsPrivateKind::kComponent);
    if (!component) return zqJsFail(cx, kZQJsNullReference);
    args.rval().set(zqJsEntityValue(component->entity()));
    return true;
}

const JSFunctionSpec kZQJsComponentCollisionMethods[] = {
    JS_FN("setActive", zqjs_collision::setActive, 1, kZQJsMemberFlags),
    JS_FN("collisionObject", zqjs_collision::collisionObject, 0, kZQJsMemberFlags),
    JS_FN("collisionEntity", zqjs_collision::collisionObject, 0, kZQJsMemberFlags),
    JS_FN("rebuildShape", zqjs_collision::rebuildShape, 0, kZQJsMemberFlags),
    JS_FN("setShapeType", zqjs_collision::Shape::setShapeType, 1, kZQJsMemberFlags),
    JS_FN("shapeType", zqjs_collision::Shape::shapeType, 0, kZQJsMemberFlags),
    JS_FN("setShapePosition", zqjs_collision::Shape::setShapePosition, 3, kZQJsMemberFlags),
    JS_FN("shapePosition", zqjs_collision::Shape::shapePosition, 0, kZQJsMemberFlags),
    JS_FN("setShapeRotation", zqjs_collision::Shape::setShapeRotation, 3, kZQJsMemberFlags),
    JS_FN("shapeRotation", zqjs_collision::Shape::shapeRotation, 0, kZQJsMemberFlags),
    JS_FN("setShapeScale", zqjs_collision::Shape::setShapeScale, 3, kZQJsMemberFlags),
    JS_FN("shapeScale", zqjs_collision::Shape::shapeScale, 0, kZQJsMemberFlags),
    JS_FN("setMesh", zqjs_collision::Shape::setMesh<false>, 1, kZQJsMemberFlags),
    JS_FN("mesh", zqjs_collision::Shape::mesh, 0, kZQJsMemberFlags),
    JS_FN("setAffectedAsset", zqjs_collision::setAffectedAsset, 1, kZQJsMemberFlags),
    JS_FN("affectedAsset", zqjs_collision::Shape::affectedAsset, 0, kZQJsMemberFlags),
    JS_FN("parentEntity", zqJsComponentParentEntity, 0, kZQJsMemberFlags),
    JS_FN("isRemoved", zqJsComponentIsRemoved, 0, kZQJsMemberFlags),
    JS_FN("name", zqJsComponentName, 0, kZQJsMemberFlags),
    JS_FS_END,
};
