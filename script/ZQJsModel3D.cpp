// The script class "Model3D": the mesh component of a placed 3D asset as scripts reach it:
// the mesh node's transform (positions and scales in script units, scene units / 50),
// texture, colour, mesh, boxes, visibility, shadows, depth and blending. Getters answer
// zeros or false while the component has no node; setters that store a value keep it.
#include <string>

#include "components/ZQComponentAnimation3D.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelSpriteContainer.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQJsShownComponent.h"

namespace {
namespace zqjs_model3d {

using Mesh3D = ZQComponentAnimation3D;
// Handed to the receiver lookups, so one constant decides which script class the receivers of this
// namespace's natives must have. The shared colour and depth templates in the method table take
// the same id as a template argument.
constexpr ZQJsClassId kClass = ZQJsClassId::kModel3D;
// The getters divide by this and the setters multiply by kZQJsSceneUnitsPerUnit, so both must stay
// the same quantity for a value to read back as written. A script position of 2 is stored as 100
// scene units and read as 100 / 50 = 2. The cast to float lets it divide cocos2d vectors directly.
constexpr float kUnits = static_cast<float>(kZQJsSceneUnitsPerUnit);

// Null means the script error has already been reported. The caller must then return false at once
// and neither report again nor set a result.
Mesh3D* forGetter(JSContext* cx, const JS::CallArgs& args) { return zqJsComponentForGetter<Mesh3D>(cx, args, kClass); }
// For setters of one argument. `kind` is a JS::Value predicate such as isBoolean. A non-null
// result means args[0] passed it, which is why callers can unbox with toBoolean or toString
// without another test. Null means the failure is already reported.
Mesh3D* forSetter(JSContext* cx, const JS::CallArgs& args, const char* countText, ZQJsKindTest kind,
                  const char* kindText) {
    return zqJsComponentForSetter<Mesh3D>(cx, args, kClass, countText, kind, kindText);
}
// The checks of the setters of `count` numbers.
Mesh3D* forNumbers(JSContext* cx, const JS::CallArgs& args, unsigned count, const char* countText,
                   const char* kindText = "expecting number arguments") {
    // The argument checks run before the receiver is looked up, so a call that is wrong in both
    // ways reports its arguments and not the null reference. After success args[0] to args[count -
    // 1] are all numbers.
    return zqJsCheckArguments(cx, args, count, countText, &JS::Value::isNumber, kindText)
               ? zqJsReceiver(cx, zqJsComponentThis<Mesh3D>(args, kClass))
               : nullptr;
}

// The first registered model of the class with that name (models of one class keep the
// order they were registered in).
template <class T>
std::shared_ptr<T> firstNamed(const std::string& name) {
    // A linear search over the models of type T on each call. Names need not be unique: with two
    // models of one name the earlier wins and the later can be reached only through its wrapper
    // object.
    for (const auto& model : ZQModelController::getInstance()->modelsOfType<T>())
        if (model->name() == name) return model;
    return nullptr;
}

// The model an object of the model class names, when the value is one; `isOfClass` tells
// whether it was (its model may be gone).
template <class T>
std::shared_ptr<T> wrappedModel(const JS::Value& value, ZQJsClassId id, bool* isOfClass) {
    *isOfClass = value.isObject() && zqJsIsInstance(&value.toObject(), id);
    // Null with the flag false means a value of another kind, which may still be a name. Null with
    // the flag true means a wrapper with no usable model. Callers need the flag to tell these
    // apart.
    if (!*isOfClass) return nullptr;
    // The wrapper holds the model only weakly. This shared pointer keeps it alive until the caller
    // has passed it on.
    const auto model = zqJsModelOf(&value.toObject());
    // static_pointer_cast checks nothing, so the class id has to be compared first. The match is
    // exact: a model reporting any other id gives null.
    return model && model->classId() == T::staticClassId() ? std::static_pointer_cast<T>(model) : nullptr;
}

// ---- transform ----

bool position(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forGetter(cx, args);
    if (!mesh) return false;
    const ZQSprite3D* node = mesh->sprite3D();
    // Relative to the node's parent, not to the world. A mesh without a node answers (0, 0, 0),
    // which a script cannot tell from a node at the origin.
    return zqJsReturnVec3(cx, args, node ? node->getPosition3D() / kUnits : cocos2d::Vec3());
}

bool rotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forGetter(cx, args);
    if (!mesh) return false;
    const ZQSprite3D* node = mesh->sprite3D();
    // Angles do not depend on the length unit, so neither this getter nor setRotation applies the
    // factor of 50.
    return zqJsReturnVec3(cx, args, node ? node->getRotation3D() : cocos2d::Vec3());
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forGetter(cx, args);
    if (!mesh) return false;
    const ZQSprite3D* node = mesh->sprite3D();
    // The factors are read axis by axis because they may differ; the node's single getScale
    // expects equal ones. Scale carries the unit factor too: a node scale of 50 reads as 1.
    return zqJsReturnVec3(cx, args,
                          node ? cocos2d::Vec3(node->getScaleX(), node->getScaleY(), node->getScaleZ()) / kUnits
                               : cocos2d::Vec3());
}

// Only the position: the local z order the node was given stays.
bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forNumbers(cx, args, 3, "expecting 3 arguments - x,y,z position");
    if (!mesh) return false;
    // Without a node the position is dropped, not remembered: the call succeeds and a node built
    // later does not receive it. setRotation, setScale and setVisible behave the same way.
    if (ZQSprite3D* node = mesh->sprite3D()) node->setPosition3D(zqJsVec3Args(args, 0, kZQJsSceneUnitsPerUnit));
    return zqJsNoResult(args);
}

bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forNumbers(cx, args, 3, "expecting 3 arguments - x,y,z rotation");
    if (!mesh) return false;
    if (ZQSprite3D* node = mesh->sprite3D()) node->setRotation3D(zqJsVec3Args(args, 0));
    return zqJsNoResult(args);
}

bool setScale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forNumbers(cx, args, 3, "expecting 3 arguments - x,y,z scale");
    if (!mesh) return false;
    if (ZQSprite3D* node = mesh->sprite3D()) {
        // Scripts give scale in script units, so setScale(1, 2, 1) puts the factors 50, 100 and 50
        // on the node.
        const cocos2d::Vec3 factors = zqJsVec3Args(args, 0, kZQJsSceneUnitsPerUnit);
        node->setScaleX(factors.x);
        node->setScaleY(factors.y);
        node->setScaleZ(factors.z);
    }
    return zqJsNoResult(args);
}

// ---- texture ----

// A name picks the first texture of that name (none: no change); a "SpriteModel" object
// gives its model.
bool setTexture(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr const char* kText = "expecting 1 arguments - name or SpriteModel";
    if (args.length() != 1) return zqJsFail(cx, kText);
    bool isSpriteModel = false;
    // Looked at before the string test, since the argument may be either kind. A SpriteModel
    // wrapper whose model has gone still sets the flag, so it passes the argument check and fails
    // later as a null reference.
    const auto picked = wrappedModel<ZQModelSpriteContainer>(args[0], ZQJsClassId::kSpriteModel, &isSpriteModel);
    // From here on the argument is a wrapper or a string, which makes the toString below valid.
    // This check stands before the receiver lookup to keep the order the natives share: count,
    // kind, receiver, work.
    if (!isSpriteModel && !args[0].isString()) return zqJsFail(cx, kText);
    Mesh3D* mesh = zqJsReceiver(cx, zqJsComponentThis<Mesh3D>(args, kClass));
    if (!mesh) return false;
    if (isSpriteModel) {
        // A wrapper whose model has gone names nothing to show.
        if (!picked) return zqJsFail(cx, kZQJsNullReference);
        mesh->setTextureModel(picked);
    } else if (const auto named = firstNamed<ZQModelSpriteContainer>(zqJsBytes(cx, args[0].toString()))) {
        // Reached only when a texture has that name. An unknown name falls through to the normal
        // return, so the script sees success and the old texture stays.
        mesh->setTextureModel(named);
    }
    return zqJsNoResult(args);
}

bool setTextureScale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forNumbers(cx, args, 2, "expecting 2 arguments - x,y scale");
    if (!mesh) return false;
    // Goes to the component, not to the node, so it needs no node test. Texture scale and offset
    // are plain factors and take no unit conversion.
    mesh->setTextureScale(cocos2d::Vec2(zqJsFloat(args[0]), zqJsFloat(args[1])));
    return zqJsNoResult(args);
}

bool textureScale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forGetter(cx, args);
    // A null mesh makes the native itself return false, which the engine takes as a failed call
    // with the error pending. It is not a false result for the script.
    return mesh && zqJsReturnVec2(cx, args, mesh->textureScale());
}

bool setTextureOffset(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forNumbers(cx, args, 2, "expecting 2 arguments - x,y offset", "expecting number argument");
    if (!mesh) return false;
    mesh->setTextureOffset(cocos2d::Vec2(zqJsFloat(args[0]), zqJsFloat(args[1])));
    return zqJsNoResult(args);
}

bool textureOffset(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forGetter(cx, args);
    return mesh && zqJsReturnVec2(cx, args, mesh->textureOffset());
}

// ---- mesh ----

// A name picks the first mesh of that name (none: no change); a "Mesh Model" object gives
// its model. Either way the node is built again.
bool setMesh(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 arguments - name or object of the mesh");
    bool isMeshModel = false;
    // Follows the same steps as setTexture: classify the argument, check the receiver, then apply.
    // The one difference is that a wrong count and a wrong kind report different texts here.
    const auto picked = wrappedModel<ZQModelMesh>(args[0], ZQJsClassId::kMeshModel, &isMeshModel);
    if (!isMeshModel && !args[0].isString()) return zqJsFail(cx, "expecting string or Mesh argument");
    Mesh3D* mesh = zqJsReceiver(cx, zqJsComponentThis<Mesh3D>(args, kClass));
    if (!mesh) return false;
    if (isMeshModel) {
        // A MeshModel wrapper that no longer names a model is an error, while an unknown name
        // further down is ignored.
        if (!picked) return zqJsFail(cx, kZQJsNullReference);
        mesh->setMesh(picked);
    } else if (const auto named = firstNamed<ZQModelMesh>(zqJsBytes(cx, args[0].toString()))) {
        mesh->setMesh(named);
    }
    return zqJsNoResult(args);
}

bool meshModel(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forGetter(cx, args);
    if (!mesh) return false;
    const auto& model = mesh->meshModel();
    // A new wrapper is made on each call, so two results for the same mesh are different objects
    // under ===. No mesh model and a wrapper that could not be made both hand on a null pointer.
    return zqJsReturnObject(args, model ? zqJsNewModelWrapper(cx, ZQJsClassId::kMeshModel, model) : nullptr);
}

// ---- boxes: the node's meshes, empty without a node ----

cocos2d::AABB localBox(const Mesh3D& mesh) {
    // The box is in the node's own space, before its position, rotation and scale. An empty AABB
    // stands for no node, and the helpers below test for it before transforming.
    return mesh.sprite3D() ? mesh.sprite3D()->boundingBoxWithChildren() : cocos2d::AABB();
}

cocos2d::AABB boxThrough(const cocos2d::AABB& local, const cocos2d::Mat4& transform) {
    cocos2d::AABB box = local;
    // An empty box has its minimum above its maximum. Transforming rebuilds a box from its eight
    // corners, which would turn that inverted pair into a huge real box, so it is returned
    // untouched and unscaled.
    if (box.isEmpty()) return box;
    box.transform(transform);
    // The node's scale already contains the factor of 50, and this division takes it out again. A
    // local edge of 1 under script scale 1 is 50 scene units long after the transform and 1 script
    // unit here.
    return cocos2d::AABB(box._min / kUnits, box._max / kUnits);
}

// The centre and the unit axes in script units; the extents stay in scene units, so the
// centre plus an axis times its extent is a face centre in script units.
cocos2d::OBB obbThrough(const cocos2d::AABB& local, const cocos2d::Mat4& transform) {
    if (local.isEmpty()) return cocos2d::OBB();
    cocos2d::OBB box(local);
    box.transform(transform);
    // With a local half-width of 0.5 and a node scale of 50, the transform leaves a unit axis and
    // an extent of 25. The axis becomes 0.02 long, and 0.02 * 25 = 0.5 is the half-width in script
    // units. Dividing the extents as well would apply the factor twice.
    box.set(box._center / kUnits, box._xAxis / kUnits, box._yAxis / kUnits, box._zAxis / kUnits, box._extents);
    return box;
}

bool localAABB(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // No division by kUnits here: the local box has not passed through the node's scale, so there
    // is no factor of 50 to remove.
    Mesh3D* mesh = forGetter(cx, args);
    return mesh && zqJsReturnObject(args, jsNewAABB(cx, localBox(*mesh)));
}

// World true gives the transform through all the parents to the world, false only the one to the
// direct parent. The two agree when no ancestor moves, turns or scales the node.
template <bool World>
cocos2d::Mat4 nodeTransform(const Mesh3D& mesh) {
    if (!mesh.sprite3D()) return cocos2d::Mat4::IDENTITY;
    return World ? mesh.sprite3D()->getNodeToWorldTransform() : mesh.sprite3D()->getNodeToParentTransform();
}

// The result stays aligned to the axes, so it grows when the node is turned: a unit cube turned 45
// degrees about one axis gets a box about 1.41 wide on the other two.
template <bool World>
bool aabb(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forGetter(cx, args);
    return mesh && zqJsReturnObject(args, jsNewAABB(cx, boxThrough(localBox(*mesh), nodeTransform<World>(*mesh))));
}

// This box turns with the node, so it fits a rotated mesh more closely than the aligned one, at
// the price of the mixed units obbThrough describes.
template <bool World>
bool obb(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forGetter(cx, args);
    return mesh && zqJsReturnObject(args, jsNewOBB(cx, obbThrough(localBox(*mesh), nodeTransform<World>(*mesh))));
}

// ---- visibility and shadows ----

// The node only: the component stays enabled or disabled as it was.
bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forSetter(cx, args, "expecting 1 arguments - bool", &JS::Value::isBoolean, "expecting boolean argument");
    if (!mesh) return false;
    if (ZQSprite3D* node = mesh->sprite3D()) node->setVisible(args[0].toBoolean());
    return zqJsNoResult(args);
}

bool isVisible(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forGetter(cx, args);
    // The node is tested first, so a mesh without one gives the script false instead of failing.
    // Only the node's own flag is asked for: a visible node under a hidden parent still answers
    // true.
    return mesh && zqJsReturnBool(args, mesh->sprite3D() && mesh->sprite3D()->isVisible());
}

bool setReceiveShadows(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forSetter(cx, args, "expecting 1 arguments - bool", &JS::Value::isBoolean, "expecting boolean argument");
    if (!mesh) return false;
    mesh->setReceiveShadows(args[0].toBoolean(), true);
    return zqJsNoResult(args);
}

bool receivesShadows(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forGetter(cx, args);
    return mesh && zqJsReturnBool(args, mesh->receivesShadows());
}

bool setCastShadow(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forSetter(cx, args, "expecting 1 arguments - bool", &JS::Value::isBoolean, "expecting boolean argument");
    if (!mesh) return false;
    mesh->setCastShadow(args[0].toBoolean());
    return zqJsNoResult(args);
}

// A blended mesh casts no shadow whatever its flag.
bool castsShadow(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forGetter(cx, args);
    return mesh && zqJsReturnBool(args, mesh->castsShadow());
}

// ---- blending ----

bool blending(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh3D* mesh = forGetter(cx, args);
    return mesh && zqJsReturnString(cx, args, mesh->blending());
}

bool setBlending(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // These names are the whole set scripts may pass. A new blending mode has to be added here as
    // well, or setBlending rejects it before the component sees it.
    static const char* const kOptions[] = {"kAlphaPremultiplied", "kAlphaNonPremultiplied", "kAdditive", "kDisabled"};
    Mesh3D* mesh = forSetter(cx, args, "expecting 1 arguments - blending", &JS::Value::isString,
                             "expecting 1 arguments - blending");
    if (!mesh) return false;
    // The option is judged only after the receiver, so a bad name on a receiver that is gone
    // reports the null reference and not the invalid type.
    const std::string option = zqJsBytes(cx, args[0].toString());
    for (const char* known : kOptions) {
        // The comparison is exact, including case: "kadditive" matches nothing and ends in the
        // error below, leaving the current blending alone.
        if (option != known) continue;
        mesh->setBlending(option);
        return zqJsNoResult(args);
    }
    return zqJsFail(cx, "invalid blending type");
}

}  // namespace zqjs_model3d
}  // namespace

// The number in each entry becomes only the function's length property and enforces nothing. The
// natives check their own counts: setPosition is listed with 1 but demands 3. The colour entries
// stand in parentheses because the comma between their template arguments would otherwise split
// the macro's arguments. JS_FS_END must stay last, since the engine reads the table up to it.
const JSFunctionSpec kZQJsModel3DMethods[] = {
    JS_FN("position", zqjs_model3d::position, 0, kZQJsMemberFlags),
    JS_FN("rotation", zqjs_model3d::rotation, 0, kZQJsMemberFlags),
    JS_FN("scale", zqjs_model3d::scale, 0, kZQJsMemberFlags),
    JS_FN("setPosition", zqjs_model3d::setPosition, 1, kZQJsMemberFlags),
    JS_FN("setRotation", zqjs_model3d::setRotation, 1, kZQJsMemberFlags),
    JS_FN("setScale", zqjs_model3d::setScale, 1, kZQJsMemberFlags),
    JS_FN("setTexture", zqjs_model3d::setTexture, 1, kZQJsMemberFlags),
    JS_FN("setTextureScale", zqjs_model3d::setTextureScale, 2, kZQJsMemberFlags),
    JS_FN("textureScale", zqjs_model3d::textureScale, 0, kZQJsMemberFlags),
    JS_FN("setTextureOffset", zqjs_model3d::setTextureOffset, 2, kZQJsMemberFlags),
    JS_FN("textureOffset", zqjs_model3d::textureOffset, 0, kZQJsMemberFlags),
    JS_FN("setColor", (zqJsComponentSetColor<ZQComponentAnimation3D, ZQJsClassId::kModel3D>), 1, kZQJsMemberFlags),
    JS_FN("color", (zqJsComponentColor<ZQComponentAnimation3D, ZQJsClassId::kModel3D>), 0, kZQJsMemberFlags),
    JS_FN("setMesh", zqjs_model3d::setMesh, 1, kZQJsMemberFlags),
    JS_FN("mesh", zqjs_model3d::meshModel, 0, kZQJsMemberFlags),
    JS_FN("localAABB", zqjs_model3d::localAABB, 0, kZQJsMemberFlags),
    JS_FN("transformedAABB", zqjs_model3d::aabb<false>, 0, kZQJsMemberFlags),
    JS_FN("worldAABB", zqjs_model3d::aabb<true>, 0, kZQJsMemberFlags),
    JS_FN("transformedOBB", zqjs_model3d::obb<false>, 0, kZQJsMemberFlags),
    JS_FN("worldOBB", zqjs_model3d::obb<true>, 0, kZQJsMemberFlags),
    JS_FN("setVisible", zqjs_model3d::setVisible, 1, kZQJsMemberFlags),
    JS_FN("isVisible", zqjs_model3d::isVisible, 0, kZQJsMemberFlags),
    JS_FN("isRemoved", zqJsShownComponentIsRemoved, 0, kZQJsMemberFlags),
    JS_FN("setReceiveShadows", zqjs_model3d::setReceiveShadows, 1, kZQJsMemberFlags),
    JS_FN("receivesShadows", zqjs_model3d::receivesShadows, 0, kZQJsMemberFlags),
    JS_FN("setCastShadow", zqjs_model3d::setCastShadow, 1, kZQJsMemberFlags),
    JS_FN("castsShadow", zqjs_model3d::castsShadow, 0, kZQJsMemberFlags),
    JS_FN("globalDepth", zqJsComponentGlobalDepth<ZQJsClassId::kModel3D>, 0, kZQJsMemberFlags),
    JS_FN("setGlobalDepth", zqJsComponentSetGlobalDepth<ZQJsClassId::kModel3D>, 1, kZQJsMemberFlags),
    JS_FN("name", zqJsComponentName, 0, kZQJsMemberFlags),
    JS_FN("blending", zqjs_model3d::blending, 0, kZQJsMemberFlags),
    JS_FN("setBlending", zqjs_model3d::setBlending, 1, kZQJsMemberFlags),
    JS_FS_END,
};
