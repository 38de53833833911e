// The script classes of models that scripts hold: "EntityModel" (an entity model's id,
// its entity-model children and parents, and its stored placement, unscaled) and the
// name of an "Asset Model". Each object is a fresh wrapper holding a weak reference: a
// model that goes leaves its wrappers answering "null reference".
#include <memory>
#include <string>
#include <vector>

#include "schema/ZQModelEntity.h"
#include "script/ZQJs3D.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsModelReference.h"

// Each file of natives keeps its helpers in a namespace of its own: the unity build
// compiles several such files as one.
namespace {
namespace zqjs_entity_model {

std::shared_ptr<ZQModelEntity> thisModel(const JS::CallArgs& args) {
    if (!args.thisv().isObject() || !zqJsIsInstance(&args.thisv().toObject(), ZQJsClassId::kEntityModel))
        return nullptr;
    return ZQModelEntity::fromModel(zqJsModelOf(&args.thisv().toObject()));
}

std::shared_ptr<ZQModelEntity> modelWithoutArguments(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 0) {
        zqJsFail(cx, "expecting 0 arguments");
        return nullptr;
    }
    auto model = thisModel(args);
    if (!model) zqJsFail(cx, kZQJsNullReference);
    return model;
}

bool id(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto model = modelWithoutArguments(cx, args);
    if (!model) return false;
    args.rval().setNumber(static_cast<uint32_t>(model->id()));
    return true;
}

bool returnWrappers(JSContext* cx, const JS::CallArgs& args, const std::vector<std::shared_ptr<ZQModel>>& models) {
    JS::RootedValueVector values(cx);
    for (const auto& each : models) {
        if (!ZQModelEntity::fromModel(each)) continue;
        JSObject* wrapper = zqJsNewModelWrapper(cx, ZQJsClassId::kEntityModel, each);
        if (!wrapper || !values.append(JS::ObjectValue(*wrapper))) return false;
    }
    return zqJsReturnArray(cx, args, values);
}

bool children(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto model = modelWithoutArguments(cx, args);
    return model && returnWrappers(cx, args, model->children());
}

// Only the parents still alive are listed.
bool parents(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto model = modelWithoutArguments(cx, args);
    return model && returnWrappers(cx, args, model->parents());
}

template <cocos2d::Vec3 (ZQModelEntity::*Read)() const>
bool getVector(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto model = modelWithoutArguments(cx, args);
    return model && zqJsReturnVec3(cx, args, ((*model).*Read)());
}

// The setters go through the model, so that its entity follows.
bool setVector(JSContext* cx, const JS::CallArgs& args, const char* countText,
               void (ZQModelEntity::*write)(const cocos2d::Vec3&)) {
    if (args.length() != 3) return zqJsFail(cx, countText);
    if (!zqJsNumbers(args, 3)) return zqJsFail(cx, "expecting 3 number arguments");
    auto model = thisModel(args);
    if (!model) return zqJsFail(cx, kZQJsNullReference);
    ((*model).*write)(zqJsVec3Args(args, 0));
    return zqJsReturnTrue(args);
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setVector(cx, JS::CallArgsFromVp(argc, vp), "expecting 3 arguments - x,y,z position",
                     &ZQModelEntity::setPosition);
}

bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setVector(cx, JS::CallArgsFromVp(argc, vp), "expecting 3 arguments - x,y,z rotation",
                     &ZQModelEntity::setRotation);
}

bool setScale(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setVector(cx, JS::CallArgsFromVp(argc, vp), "expecting 3 arguments - x,y,z scale", &ZQModelEntity::setScale);
}

}  // namespace zqjs_entity_model
}  // namespace

// Also the "name" of "Keyframe Animation Model".
bool zqJsModelName(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    const auto model = args.thisv().isObject() ? zqJsModelOf(&args.thisv().toObject()) : nullptr;
    if (!model) return zqJsFail(cx, kZQJsNullReference);
    return zqJsReturnString(cx, args, model->name());
}

const JSFunctionSpec kZQJsEntityModelMethods[] = {
    JS_FN("id", zqjs_entity_model::id, 0, kZQJsMemberFlags),
    JS_FN("children", zqjs_entity_model::children, 0, kZQJsMemberFlags),
    JS_FN("parents", zqjs_entity_model::parents, 0, kZQJsMemberFlags),
    JS_FN("position", zqjs_entity_model::getVector<&ZQModelEntity::position>, 0, kZQJsMemberFlags),
    JS_FN("rotation", zqjs_entity_model::getVector<&ZQModelEntity::rotation>, 0, kZQJsMemberFlags),
    JS_FN("scale", zqjs_entity_model::getVector<&ZQModelEntity::scale>, 0, kZQJsMemberFlags),
    JS_FN("setPosition", zqjs_entity_model::setPosition, 3, kZQJsMemberFlags),
    JS_FN("setRotation", zqjs_entity_model::setRotation, 3, kZQJsMemberFlags),
    JS_FN("setScale", zqjs_entity_model::setScale, 3, kZQJsMemberFlags),
    JS_FS_END,
};

const JSFunctionSpec kZQJsAssetModelMethods[] = {
    JS_FN("name", zqJsModelName, 0, kZQJsMemberFlags),
    JS_FS_END,
};
