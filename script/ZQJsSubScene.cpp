// The script class "Sub Scene": the sub-scene component as scripts reach it: the transform
// of its content (positions in script units), its clips, its skeleton's joints (bone
// translations unscaled), entities hung on joints, its tint and its mesh components.
#include <string>

#include "components/ZQComponentAnimation3D.h"
#include "components/ZQComponentSubScene.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQModelKeyframeAnimation.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQJsShownComponent.h"

namespace {
namespace zqjs_sub_scene {

using SubScene = ZQComponentSubScene;
using Clip = std::shared_ptr<ZQModelKeyframeAnimation>;
constexpr ZQJsClassId kClass = ZQJsClassId::kSubScene;
// The content's position is stored in scene units: setPosition multiplies by this and position
// divides by it, so a script reads back what it set, within float rounding.
constexpr float kUnits = static_cast<float>(kZQJsSceneUnitsPerUnit);

// Raises no error itself: a null result has to go through zqJsReceiver, which reports it, before a
// native returns false.
SubScene* thisSubScene(const JS::CallArgs& args) { return zqJsComponentThis<SubScene>(args, kClass); }

// The content's sprite; "null reference" without one (the component is gone, or its model
// names no sub-scene).
ZQSprite3D* contentOf(JSContext* cx, const JS::CallArgs& args) {
    // A missing component and a component without a sprite both become one null here, so scripts
    // see the same error for either.
    SubScene* subScene = thisSubScene(args);
    return zqJsReceiver(cx, subScene ? subScene->sprite() : nullptr);
}

// The argument count comes first, so a getter called with an argument on a removed component
// reports the count, not the receiver.
ZQSprite3D* contentForGetter(JSContext* cx, const JS::CallArgs& args) {
    return zqJsCheckArguments(cx, args, 0, "expecting 0 arguments") ? contentOf(cx, args) : nullptr;
}

// A Vec3-like object (arguments[first]) or three numbers from `first`, as the argument
// count says; false when they cannot be read (a throwing read stays pending).
bool readVector(JSContext* cx, const JS::CallArgs& args, unsigned first, cocos2d::Vec3* vector) {
    // Callers must already have limited the count to first + 1 or first + 3, since three values
    // are read whenever it is not first + 1. With first = 1, two arguments mean a joint and a
    // Vec3, four mean a joint and x, y, z.
    if (args.length() == first + 1) return jsToVec3(cx, args[first], vector);
    // All three kinds are tested before anything is converted, so a refusal here leaves the vector
    // untouched. No exception is pending then, and the caller supplies the message.
    for (unsigned i = first; i < first + 3; ++i)
        if (!args[i].isNumber()) return false;
    *vector = zqJsVec3Args(args, first);
    return true;
}

// Whether the value is a "Keyframe Animation Model" object, and its clip (empty when the
// wrapper names none).
bool isClip(const JS::Value& value) {
    // Has to come before clipOf, which takes the value for an object without testing it.
    return value.isObject() && zqJsIsInstance(&value.toObject(), ZQJsClassId::kKeyframeAnimationModel);
}
Clip clipOf(const JS::Value& value) {
    // The static cast below is valid only because the model's class id is compared first. A
    // wrapper with no model, or with one of another class, gives an empty clip, which the natives
    // hand on to the component like any other.
    const auto model = zqJsModelOf(&value.toObject());
    return model && model->classId() == ZQModelKeyframeAnimation::staticClassId()
               ? std::static_pointer_cast<ZQModelKeyframeAnimation>(model)
               : nullptr;
}

// ---- transform of the content ----

bool position(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQSprite3D* content = contentForGetter(cx, args);
    // A null content means the error has already been reported, so the short circuit returns false
    // without touching the sprite. The other getters here end the same way.
    return content && zqJsReturnVec3(cx, args, content->getPosition3D() / kUnits);
}

bool rotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQSprite3D* content = contentForGetter(cx, args);
    // The Euler form of the rotation, as setRotation takes it; no unit conversion applies to
    // angles.
    return content && zqJsReturnVec3(cx, args, content->getRotation3D());
}

bool rotationQuat(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQSprite3D* content = contentForGetter(cx, args);
    return content && zqJsReturnQuaternion(cx, args, content->getRotationQuat());
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQSprite3D* content = contentForGetter(cx, args);
    // Read axis by axis because setScale can give each axis its own factor, which a single scale
    // value could not express.
    return content &&
           zqJsReturnVec3(cx, args, cocos2d::Vec3(content->getScaleX(), content->getScaleY(), content->getScaleZ()));
}

// The setters look at the receiver before they read the value.
enum class Part { kPosition, kRotation, kScale };

// One body serves setPosition, setRotation and setScale; the method table picks the instance, so P
// is fixed at compile time and each instance is a plain native the engine can call.
template <Part P>
bool setTransform(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr const char* kText = "expecting 1 or 3 arguments - Vec3 or x,y,z";
    // Two arguments are refused here, which is what lets readVector rely on finding either one
    // object or three numbers.
    if (args.length() != 1 && args.length() != 3) return zqJsFail(cx, kText);
    ZQSprite3D* content = contentOf(cx, args);
    if (!content) return false;
    cocos2d::Vec3 value;
    // If reading the object threw, that exception is kept; otherwise the script gets this text.
    if (!readVector(cx, args, 0, &value)) return zqJsFailAfterReader(cx, kText);
    if (P == Part::kPosition) {
        // Only positions are scaled: setPosition(1, 2, 3) stores kUnits, 2 * kUnits and 3 *
        // kUnits, while rotation and scale are stored as given.
        content->setPosition3D(value * kUnits);
    } else if (P == Part::kRotation) {
        content->setRotation3D(value);
    } else {
        content->setScaleX(value.x);
        content->setScaleY(value.y);
        content->setScaleZ(value.z);
    }
    return zqJsNoResult(args);
}

bool setRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr const char* kText = "expecting 1 argument - Quat";
    // Unlike setRotation there is no form with loose numbers: the four parts have to come in one
    // object.
    if (args.length() != 1) return zqJsFail(cx, kText);
    ZQSprite3D* content = contentOf(cx, args);
    if (!content) return false;
    cocos2d::Quaternion rotation;
    if (!jsToQuaternion(cx, args[0], &rotation)) return zqJsFailAfterReader(cx, kText);
    content->setRotationQuat(rotation);
    return zqJsNoResult(args);
}

// ---- clips ----

// The checks of the natives taking one clip: the count and the clip's class, then the
// receiver.
SubScene* forClip(JSContext* cx, const JS::CallArgs& args, Clip* clip) {
    // The count is tested first, so args[0] is looked at only when it was given. The error is
    // reported here, and callers need only return false on null.
    if (args.length() != 1 || !isClip(args[0])) {
        zqJsFail(cx, "expecting 1 argument - animation");
        return nullptr;
    }
    *clip = clipOf(args[0]);
    // The clip is filled in even when the receiver turns out to be missing; callers must test the
    // returned pointer, not the clip.
    return zqJsReceiver(cx, thisSubScene(args));
}

bool playAnimation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The second argument must be a real boolean: playAnimation(clip, 1) is refused rather than
    // taken as true.
    if ((args.length() != 1 && args.length() != 2) || !isClip(args[0]) ||
        (args.length() == 2 && !args[1].isBoolean()))
        return zqJsFail(cx, "expecting 1 or 2 arguments - animation, looped[optional]");
    SubScene* subScene = zqJsReceiver(cx, thisSubScene(args));
    if (!subScene) return false;
    // Without a second argument the clip is played with looped = false. The length test comes
    // first so that args[1] is read only when it exists.
    subScene->playAnimation(clipOf(args[0]), args.length() == 2 && args[1].toBoolean());
    return zqJsNoResult(args);
}

bool stopAnimation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Clip clip;
    SubScene* subScene = forClip(cx, args, &clip);
    if (!subScene) return false;
    subScene->stopAnimation(clip);
    return zqJsNoResult(args);
}

// In the order the clips started.
bool animations(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SubScene* subScene = zqJsComponentForGetter<SubScene>(cx, args, kClass);
    if (!subScene) return false;
    // Creating a wrapper can start a garbage collection, so the wrappers made so far are kept in a
    // rooted vector; a plain vector would leave them to be freed or moved.
    JS::RootedValueVector values(cx);
    for (const Clip& clip : subScene->animations()) {
        JSObject* wrapper = zqJsNewModelWrapper(cx, ZQJsClassId::kKeyframeAnimationModel, clip);
        // Appending fails when memory runs out; the call then ends instead of returning a
        // shortened list.
        if (!values.append(zqJsObjectOrNull(wrapper))) return false;
    }
    return zqJsReturnArray(cx, args, values);
}

bool isAnimationPlaying(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Clip clip;
    SubScene* subScene = forClip(cx, args, &clip);
    return subScene && zqJsReturnBool(args, subScene->isAnimationPlaying(clip));
}

// The clip getters answer a clip that is not playing with their defaults.
template <float (SubScene::*Get)(const Clip&) const>
bool clipNumber(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Get is a template argument, not a parameter, because a native has a fixed signature. Each
    // clip getter in the method table is thus its own instance, sharing the checks of forClip.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Clip clip;
    SubScene* subScene = forClip(cx, args, &clip);
    return subScene && zqJsReturnNumber(args, (subScene->*Get)(clip));
}

bool setAnimationSpeed(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Count and kinds are tested before the receiver, so a wrong argument is reported even when
    // the component is gone. The transform setters above do it the other way round.
    if (args.length() != 2 || !isClip(args[0]) || !args[1].isNumber())
        return zqJsFail(cx, "expecting 2 arguments - animation, speed");
    SubScene* subScene = zqJsReceiver(cx, thisSubScene(args));
    if (!subScene) return false;
    subScene->setAnimationSpeed(clipOf(args[0]), zqJsFloat(args[1]));
    return zqJsNoResult(args);
}

// The time is read as any number reading would, without a kind test.
bool setAnimationTransitionTime(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2 || !isClip(args[0])) return zqJsFail(cx, "expecting 2 arguments - animation, time");
    SubScene* subScene = zqJsReceiver(cx, thisSubScene(args));
    if (!subScene) return false;
    subScene->setAnimationTransitionTime(clipOf(args[0]), static_cast<float>(zqJsNumber(args[1])));
    return zqJsNoResult(args);
}

// ---- joints ----

// A bone's four values; the defaults for a bone the skeleton lacks.
struct Joint {
    // In the skeleton's own units; jointTranslation divides by kUnits before a script sees it.
    cocos2d::Vec3 translation;
    // A bone that is not found therefore reads as unrotated.
    cocos2d::Quaternion rotation = cocos2d::Quaternion::identity();
    // Zero for a bone that is not found, not one, so a script can see a scale of 0, 0, 0.
    cocos2d::Vec3 scale;
    float weight = 0.0f;
};

Joint jointOf(const SubScene& subScene, const std::string& bone) {
    Joint joint;
    // The result of the lookup is not reported: for an unknown bone the caller gets the defaults
    // of Joint and no error.
    subScene.jointValue(bone, &joint.translation, &joint.rotation, &joint.scale, &joint.weight);
    return joint;
}

// The common frame of the joint getters: it checks the name and the receiver, reads the whole
// joint, and lets `answer` choose and convert one value. `answer` runs only when both checks
// passed, and its result becomes the native's.
template <class Answer>
bool jointGetter(JSContext* cx, unsigned argc, JS::Value* vp, const Answer& answer) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1 || !args[0].isString()) return zqJsFail(cx, "expecting 1 argument - joint");
    SubScene* subScene = zqJsReceiver(cx, thisSubScene(args));
    return subScene && answer(args, jointOf(*subScene, zqJsBytes(cx, args[0].toString())));
}

bool jointTranslation(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The context is captured because `answer` is handed only the arguments and the joint.
    return jointGetter(cx, argc, vp, [cx](const JS::CallArgs& args, const Joint& joint) {
        return zqJsReturnVec3(cx, args, joint.translation / kUnits);
    });
}

bool jointRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    return jointGetter(cx, argc, vp, [cx](const JS::CallArgs& args, const Joint& joint) {
        // The skeleton holds a quaternion. One rotation has several Euler forms, so the angles
        // read here may differ from those given to setJointRotation and still mean the same pose.
        return zqJsReturnVec3(cx, args, quaternionToEuler(joint.rotation));
    });
}

bool jointRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp) {
    return jointGetter(cx, argc, vp, [cx](const JS::CallArgs& args, const Joint& joint) {
        return zqJsReturnQuaternion(cx, args, joint.rotation);
    });
}

bool jointScale(JSContext* cx, unsigned argc, JS::Value* vp) {
    return jointGetter(cx, argc, vp, [cx](const JS::CallArgs& args, const Joint& joint) {
        return zqJsReturnVec3(cx, args, joint.scale);
    });
}

bool jointWeight(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Returning a number needs no context, so nothing is captured.
    return jointGetter(
        cx, argc, vp, [](const JS::CallArgs& args, const Joint& joint) { return zqJsReturnNumber(args, joint.weight); });
}

// Reads the bone's four values, lets `change` replace one, writes them back; a bone the
// skeleton lacks stays as it is.
template <class Change>
bool changeJoint(JSContext* cx, const JS::CallArgs& args, const Change& change) {
    // Callers must have checked that args[0] is a string, because toString below does not test it.
    // They also read the new value beforehand, so a bad value is reported before a missing
    // receiver.
    SubScene* subScene = zqJsReceiver(cx, thisSubScene(args));
    if (!subScene) return false;
    const std::string bone = zqJsBytes(cx, args[0].toString());
    // setJointValue takes all four values together, so the current ones are read first. Passing
    // fresh defaults instead would reset the other three: setJointWeight on a bone must leave its
    // translation, rotation and scale as they were.
    Joint joint = jointOf(*subScene, bone);
    change(&joint);
    subScene->setJointValue(bone, joint.translation, joint.rotation, joint.scale, joint.weight);
    return zqJsNoResult(args);
}

enum class JointPart { kTranslation, kRotation, kScale };

template <JointPart P>
bool setJointVector(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr const char* kText = "expecting 2 arguments - joint, Vec3 or x,y,z";
    // Three arguments are refused: only a joint with one object, or a joint with three numbers,
    // can be read below.
    if ((args.length() != 2 && args.length() != 4) || !args[0].isString()) return zqJsFail(cx, kText);
    cocos2d::Vec3 value;
    if (!readVector(cx, args, 1, &value)) return zqJsFailAfterReader(cx, kText);
    // Capturing by reference is sound because changeJoint runs the function before it returns and
    // does not keep it.
    return changeJoint(cx, args, [&value](Joint* joint) {
        if (P == JointPart::kTranslation)
            joint->translation = value;
        else if (P == JointPart::kRotation)
            joint->rotation = quaternionFromEuler(value);
        else
            joint->scale = value;
    });
}

bool setJointRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr const char* kText = "expecting 2 arguments - joint, Quat";
    if (args.length() != 2 || !args[0].isString()) return zqJsFail(cx, kText);
    cocos2d::Quaternion rotation;
    // The value is read in full before the joint is touched, so a failed read changes nothing.
    if (!jsToQuaternion(cx, args[1], &rotation)) return zqJsFailAfterReader(cx, kText);
    return changeJoint(cx, args, [&rotation](Joint* joint) { joint->rotation = rotation; });
}

bool setJointWeight(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2 || !args[0].isString() || !args[1].isNumber())
        return zqJsFail(cx, "expecting 2 arguments - joint, weight");
    const float weight = zqJsFloat(args[1]);
    return changeJoint(cx, args, [weight](Joint* joint) { joint->weight = weight; });
}

// ---- entities, colour, meshes ----

bool attachEntity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr const char* kText = "expecting 2 arguments - joint, entity";
    // The entity's kind is tested only after the receiver: with a wrong entity on a removed
    // sub-scene, the script hears of the missing receiver.
    if (args.length() != 2 || !args[0].isString()) return zqJsFail(cx, kText);
    SubScene* subScene = zqJsReceiver(cx, thisSubScene(args));
    if (!subScene) return false;
    if (!args[1].isObject() || !zqJsIsInstance(&args[1].toObject(), ZQJsClassId::kEntity)) return zqJsFail(cx, kText);
    // Being an "Entity" object is not enough: the wrapper may have no placed entity behind it, and
    // that is reported as a missing receiver, not as a wrong kind.
    ZQEntityCc* entity = zqJsReceiver(cx, zqJsPlacedEntityOf(args[1]));
    if (!entity) return false;
    subScene->attachEntity(zqJsBytes(cx, args[0].toString()), entity);
    return zqJsNoResult(args);
}

// The receiver comes before the kinds here.
bool setColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3 && args.length() != 4) return zqJsFail(cx, "expecting 3 or 4 arguments - r,g,b,a[optional]");
    // This order is why the shared zqJsComponentSetColor is not used: that one tests the numbers
    // first. Here setColor("a", 0, 0) on a removed component reports the receiver.
    SubScene* subScene = zqJsReceiver(cx, thisSubScene(args));
    if (!subScene) return false;
    if (!zqJsNumbers(args, args.length())) return zqJsFail(cx, "expecting number arguments");
    // Must follow the number test, since zqJsColorArgs reads the arguments unchecked; with three
    // of them the alpha is 255.
    subScene->setColor(zqJsColorArgs(args));
    return zqJsNoResult(args);
}

// Entity by entity; components without an object are left out.
bool meshComponents(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SubScene* subScene = zqJsComponentForGetter<SubScene>(cx, args, kClass);
    if (!subScene) return false;
    // Rooted, because the objects must stay alive and valid while the vector grows and the array
    // is built from it.
    JS::RootedValueVector values(cx);
    // The array can be shorter than the component list, so its indexes do not match positions in
    // that list.
    for (const ZQComponentAnimation3D* mesh : subScene->meshComponents())
        if (JSObject* object = mesh->getJsObject())
            if (!values.append(JS::ObjectValue(*object))) return false;
    return zqJsReturnArray(cx, args, values);
}

}  // namespace zqjs_sub_scene
}  // namespace

namespace zqss = zqjs_sub_scene;

// The number after each native is only the function's `length` as scripts see it; the engine does
// not enforce it, so every native checks its own count. setPosition says 1 yet also takes three
// arguments. The engine reads entries until JS_FS_END, so new methods go above it.
const JSFunctionSpec kZQJsSubSceneMethods[] = {
    JS_FN("position", zqss::position, 0, kZQJsMemberFlags),
    JS_FN("setPosition", zqss::setTransform<zqss::Part::kPosition>, 1, kZQJsMemberFlags),
    JS_FN("rotation", zqss::rotation, 0, kZQJsMemberFlags),
    JS_FN("setRotation", zqss::setTransform<zqss::Part::kRotation>, 1, kZQJsMemberFlags),
    JS_FN("rotationQuat", zqss::rotationQuat, 0, kZQJsMemberFlags),
    JS_FN("setRotationQuat", zqss::setRotationQuat, 1, kZQJsMemberFlags),
    JS_FN("scale", zqss::scale, 0, kZQJsMemberFlags),
    JS_FN("setScale", zqss::setTransform<zqss::Part::kScale>, 1, kZQJsMemberFlags),
    JS_FN("playAnimation", zqss::playAnimation, 1, kZQJsMemberFlags),
    JS_FN("stopAnimation", zqss::stopAnimation, 1, kZQJsMemberFlags),
    JS_FN("animations", zqss::animations, 0, kZQJsMemberFlags),
    JS_FN("isAnimationPlaying", zqss::isAnimationPlaying, 1, kZQJsMemberFlags),
    JS_FN("animationTimeElapsed", zqss::clipNumber<&ZQComponentSubScene::animationTimeElapsed>, 1, kZQJsMemberFlags),
    JS_FN("animationSpeed", zqss::clipNumber<&ZQComponentSubScene::animationSpeed>, 1, kZQJsMemberFlags),
    JS_FN("setAnimationSpeed", zqss::setAnimationSpeed, 2, kZQJsMemberFlags),
    JS_FN("animationTransitionTime", zqss::clipNumber<&ZQComponentSubScene::animationTransitionTime>, 1,
          kZQJsMemberFlags),
    JS_FN("setAnimationTransitionTime", zqss::setAnimationTransitionTime, 2, kZQJsMemberFlags),
    JS_FN("jointTranslation", zqss::jointTranslation, 1, kZQJsMemberFlags),
    JS_FN("setJointTranslation", zqss::setJointVector<zqss::JointPart::kTranslation>, 2, kZQJsMemberFlags),
    JS_FN("jointRotation", zqss::jointRotation, 1, kZQJsMemberFlags),
    JS_FN("setJointRotation", zqss::setJointVector<zqss::JointPart::kRotation>, 2, kZQJsMemberFlags),
    JS_FN("jointRotationQuat", zqss::jointRotationQuat, 1, kZQJsMemberFlags),
    JS_FN("setJointRotationQuat", zqss::setJointRotationQuat, 2, kZQJsMemberFlags),
    JS_FN("jointScale", zqss::jointScale, 1, kZQJsMemberFlags),
    JS_FN("setJointScale", zqss::setJointVector<zqss::JointPart::kScale>, 2, kZQJsMemberFlags),
    JS_FN("jointWeight", zqss::jointWeight, 1, kZQJsMemberFlags),
    JS_FN("setJointWeight", zqss::setJointWeight, 2, kZQJsMemberFlags),
    JS_FN("attachEntity", zqss::attachEntity, 2, kZQJsMemberFlags),
    JS_FN("name", zqJsComponentName, 0, kZQJsMemberFlags),
    JS_FN("setColor", zqss::setColor, 3, kZQJsMemberFlags),
    JS_FN("meshComponents", zqss::meshComponents, 0, kZQJsMemberFlags),
    JS_FS_END,
};
