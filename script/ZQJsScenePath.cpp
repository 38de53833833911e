// The script class "ScenePath": the 3D scene's level path as scripts read it. Distances
// along the path are scene units; positions it returns are script units. No method
// reports "null reference": without a path each answers a zero value or takes the call.
#include "engine/math/Quaternion.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "script/ZQJs3D.h"
#include "script/ZQJsClassSpecs.h"

// Each file of natives keeps its helpers in a namespace of its own: the unity build
// compiles several such files as one.
namespace {
namespace zqjs_scene_path {

constexpr double kUnits = kZQJsSceneUnitsPerUnit;

// The path of the scene whose object the path's object keeps; null once that scene is
// gone (its object no longer names it).
ZQScenePath* thisPath(const JS::CallArgs& args) {
    if (!args.thisv().isObject() || !zqJsIsInstance(&args.thisv().toObject(), ZQJsClassId::kScenePath)) return nullptr;
    const JS::Value sceneObject = JS::GetReservedSlot(&args.thisv().toObject(), 0);
    if (!sceneObject.isObject()) return nullptr;
    auto* scene = zqJsPrivate<ZQScreenScene3D>(&sceneObject.toObject(), ZQJsPrivateKind::kScene);
    return scene ? scene->scenePath() : nullptr;
}

// A getter: the count, then the answer with the path or without.
template <class Answer>
bool getter(JSContext* cx, unsigned argc, JS::Value* vp, const Answer& answer) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    return answer(args, thisPath(args));
}

bool pathPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    return getter(cx, argc, vp, [](const JS::CallArgs& args, const ZQScenePath* path) {
        return zqJsReturnNumber(args, path ? path->pathPosition() : 0.0f);
    });
}

bool setPathPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument");
    if (!args[0].isNumber()) return zqJsFail(cx, "expecting number argument");
    if (ZQScenePath* path = thisPath(args)) path->setPathPosition(zqJsFloat(args[0]));
    return zqJsReturnTrue(args);
}

bool pathSize(JSContext* cx, unsigned argc, JS::Value* vp) {
    return getter(cx, argc, vp, [cx](const JS::CallArgs& args, const ZQScenePath* path) {
        return zqJsReturnVec2(cx, args, path ? path->pathSize() : cocos2d::Vec2());
    });
}

bool pathTangent(JSContext* cx, unsigned argc, JS::Value* vp) {
    return getter(cx, argc, vp, [cx](const JS::CallArgs& args, const ZQScenePath* path) {
        return zqJsReturnVec3(cx, args, path ? path->pathTangent() : cocos2d::Vec3());
    });
}

bool anchorPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    return getter(cx, argc, vp, [cx](const JS::CallArgs& args, const ZQScenePath* path) {
        return zqJsReturnVec3(cx, args, path ? path->anchorPosition() / kUnits : cocos2d::Vec3());
    });
}

bool anchorRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp) {
    return getter(cx, argc, vp, [cx](const JS::CallArgs& args, const ZQScenePath* path) {
        return zqJsReturnQuaternion(cx, args, path ? path->anchorRotationQuat() : cocos2d::Quaternion());
    });
}

// Without a path the result stays undefined. A distance that no sector holds gives the
// origin and no turn.
bool anchorAtPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 arguments, float position");
    if (!args[0].isNumber()) return zqJsFail(cx, "expecting number argument");
    const ZQScenePath* path = thisPath(args);
    if (!path) return zqJsNoResult(args);
    cocos2d::Vec3 position;
    cocos2d::Quaternion rotation;
    path->anchorAtPosition(zqJsFloat(args[0]), false, &position, &rotation);
    JS::RootedValue positionValue(cx, zqJsObjectOrNull(jsNewVec3(cx, position / kUnits)));
    JS::RootedValue rotationValue(cx, zqJsObjectOrNull(jsNewQuaternion(cx, rotation)));
    JSObject* anchor = zqJsNewPair(cx, "position", positionValue, "rotation", rotationValue);
    return anchor && zqJsReturnObject(args, anchor);
}

bool positionOnPath(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 arguments - Entity or Vec3");
    if (!args[0].isObject()) return zqJsFail(cx, "expecting Entity or Vec3 argument");
    const ZQScenePath* path = thisPath(args);
    if (zqJsIsInstance(&args[0].toObject(), ZQJsClassId::kEntity)) {
        const ZQEntityCc* entity = zqJsPlacedEntityOf(args[0]);
        if (!entity) return zqJsFail(cx, "entity is removed");
        return zqJsReturnNumber(args, path ? path->positionOnPath(entity, false) : 0.0f);
    }
    // A point whose x, y and z are not all numbers lies at the start.
    JS::RootedObject object(cx, &args[0].toObject());
    JS::RootedValue axis(cx);
    float axes[3] = {};
    static const char* const kAxes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        if (!JS_GetProperty(cx, object, kAxes[i], &axis)) return false;
        if (!axis.isNumber()) return zqJsReturnNumber(args, 0.0);
        axes[i] = zqJsFloat(axis);
    }
    return zqJsReturnNumber(args, path ? path->projectOnPath(cocos2d::Vec3(axes[0], axes[1], axes[2])) : 0.0f);
}

bool setAutoPositionUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 arguments");
    if (!args[0].isBoolean()) return zqJsFail(cx, "expecting boolean argument");
    if (ZQScenePath* path = thisPath(args)) path->setAutoPositionUpdate(args[0].toBoolean());
    return zqJsReturnTrue(args);
}

}  // namespace zqjs_scene_path
}  // namespace

JSObject* zqJsNewScenePath(JSContext* cx, JS::HandleObject sceneObject) {
    JS::RootedObject prototype(cx, zqJsPrototype(ZQJsClassId::kScenePath));
    JSObject* object = JS_NewObjectWithGivenProto(cx, zqJsClass(ZQJsClassId::kScenePath), prototype);
    if (object) JS::SetReservedSlot(object, 0, JS::ObjectValue(*sceneObject));
    return object;
}

const JSFunctionSpec kZQJsScenePathMethods[] = {
    JS_FN("pathPosition", zqjs_scene_path::pathPosition, 0, kZQJsMemberFlags),
    JS_FN("setPathPosition", zqjs_scene_path::setPathPosition, 0, kZQJsMemberFlags),
    JS_FN("pathSize", zqjs_scene_path::pathSize, 0, kZQJsMemberFlags),
    JS_FN("positionOnPath", zqjs_scene_path::positionOnPath, 1, kZQJsMemberFlags),
    JS_FN("anchorPosition", zqjs_scene_path::anchorPosition, 0, kZQJsMemberFlags),
    JS_FN("anchorRotationQuat", zqjs_scene_path::anchorRotationQuat, 0, kZQJsMemberFlags),
    JS_FN("anchorAtPosition", zqjs_scene_path::anchorAtPosition, 3, kZQJsMemberFlags),
    JS_FN("setAutoPositionUpdate", zqjs_scene_path::setAutoPositionUpdate, 1, kZQJsMemberFlags),
    JS_FN("pathTangent", zqjs_scene_path::pathTangent, 0, kZQJsMemberFlags),
    JS_FS_END,
};
