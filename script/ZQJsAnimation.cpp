// The script class "Animation": place, turn, scale, fade, show, play and step a 2D
// animation object. Positions are script units (scene units / 50), rotations degrees.
#include "script/ZQJsAnimation.h"

#include <memory>
#include <new>

#include "engine/3d/BillBoard.h"
#include "game2d/ZQPAnimationObject.h"
#include "scene3d/ZQComponent.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "schema/ZQModelAnimation.h"
#include "script/ZQJs3D.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQJsReferenceStore.h"

namespace {
namespace zqjs_animation {

using Reference = std::weak_ptr<ZQPAnimationObject>;

// What a native works on: nothing (the wrapper never named an object: the call succeeds
// at once), the object, or an object that has gone ("null reference").
struct Target {
    // Kept apart from the pointer because a null object alone could not tell a wrapper that never
    // had one from a wrapper whose object was deleted.
    bool named = false;
    // Borrowed for the current call only. The wrapper does not own the object, so the pointer must
    // not be stored.
    ZQPAnimationObject* object = nullptr;
};

// No stored reference gives {false, null}, an expired one {true, null} and a live one {true,
// object}.
Target targetOf(const JS::CallArgs& args) {
    Target target;
    const auto* reference = zqJsThis<Reference>(args, ZQJsPrivateKind::kAnimation);
    if (!reference) return target;
    target.named = true;
    target.object = reference->lock().get();
    return target;
}

// The receiver step of every native: true when the native goes on with an object; false
// with `result` set when it ends here (at once without one, or "null reference").
bool reached(JSContext* cx, const JS::CallArgs& args, const Target& target, bool* result) {
    if (target.object) return true;
    *result = target.named ? zqJsFail(cx, kZQJsNullReference) : zqJsNoResult(args);
    // False means "stop here", not "failed": for a wrapper without object the native ends with the
    // value in `result`, which need not be an error. Callers must therefore return `result` and
    // not a plain false.
    return false;
}

// The arguments are checked before the receiver, so setPosition("a", 1) fails even on a wrapper
// that names nothing. setRotation and setScale look at the receiver earlier.
bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2 && args.length() != 3) return zqJsFail(cx, "expecting 2 or 3 arguments");
    if (!zqJsNumbers(args, args.length())) return zqJsFail(cx, "expecting number arguments");
    const Target target = targetOf(args);
    bool result = false;
    if (!reached(cx, args, target, &result)) return result;
    // The product is worked out in double and narrowed to float once at the end. At 50 scene units
    // per script unit, setPosition(2, 3) places the object at (100, 150).
    const auto scaled = [&args](unsigned i) { return static_cast<float>(args[i].toNumber() * kZQJsSceneUnitsPerUnit); };
    // With two numbers no z is passed on at all, rather than a z of 0.
    if (args.length() == 2)
        target.object->setPosition(cocos2d::Vec2(scaled(0), scaled(1)));
    else
        target.object->setPosition3D(cocos2d::Vec3(scaled(0), scaled(1), scaled(2)));
    return zqJsNoResult(args);
}

// The getters: no arguments, then the object (or at once without one).
template <class Answer>
bool getter(JSContext* cx, unsigned argc, JS::Value* vp, const Answer& answer) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    const Target target = targetOf(args);
    bool result = false;
    if (!reached(cx, args, target, &result)) return result;
    // The object is passed by reference because reached has ruled out null. The answer sets the
    // return value and decides the success of the call.
    return answer(args, *target.object);
}

// The reverse of setPosition: a scene position of (100, 150) is answered as (2, 3). Only x and y
// come back, even after a call with three numbers.
bool position(JSContext* cx, unsigned argc, JS::Value* vp) {
    return getter(cx, argc, vp, [cx](const JS::CallArgs& args, const ZQPAnimationObject& object) {
        return zqJsReturnVec2(cx, args, object.getPosition() / static_cast<float>(kZQJsSceneUnitsPerUnit));
    });
}

// The receiver comes before the kinds here.
bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The count is checked before the receiver, so a wrong count fails on any wrapper, while
    // setRotation("a") on a wrapper that names nothing succeeds without effect.
    if (args.length() != 1 && args.length() != 3) return zqJsFail(cx, "expecting 1 or 3 arguments");
    const Target target = targetOf(args);
    bool result = false;
    if (!reached(cx, args, target, &result)) return result;
    if (args.length() == 1) {
        if (!args[0].isNumber()) return zqJsFail(cx, "expecting number argument");
        target.object->setRotation(zqJsFloat(args[0]));
    } else {
        if (!zqJsNumbers(args, 3)) return zqJsFail(cx, "expecting number arguments");
        target.object->setRotation3D(zqJsVec3Args(args, 0));
    }
    return zqJsNoResult(args);
}

// One number only, even when setRotation was given three.
bool rotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    return getter(cx, argc, vp, [](const JS::CallArgs& args, const ZQPAnimationObject& object) {
        return zqJsReturnNumber(args, object.getRotation());
    });
}

// x and y are set before the third argument is looked at: a third that is not a number
// fails the call with x and y already set.
bool setScale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2 && args.length() != 3) return zqJsFail(cx, "expecting 2 or 3 arguments");
    const Target target = targetOf(args);
    bool result = false;
    if (!reached(cx, args, target, &result)) return result;
    // Both are tested before either is set, so a bad x or y leaves the scale as it was.
    if (!zqJsNumbers(args, 2)) return zqJsFail(cx, "expecting number arguments");
    target.object->setScaleX(zqJsFloat(args[0]));
    target.object->setScaleY(zqJsFloat(args[1]));
    // With two arguments the z scale is not touched.
    if (args.length() == 3) {
        if (!args[2].isNumber()) return zqJsFail(cx, "expecting number arguments");
        target.object->setScaleZ(zqJsFloat(args[2]));
    }
    return zqJsNoResult(args);
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp) {
    return getter(cx, argc, vp, [cx](const JS::CallArgs& args, const ZQPAnimationObject& object) {
        return zqJsReturnVec2(cx, args, cocos2d::Vec2(object.getScaleX(), object.getScaleY()));
    });
}

// The checks of the natives of one argument: the count, the kind, then the receiver.
bool oneArgument(JSContext* cx, const JS::CallArgs& args, ZQJsKindTest kind, const char* kindText, Target* target,
                 bool* result) {
    if (args.length() != 1) {
        *result = zqJsFail(cx, "expecting 1 argument");
        return false;
    }
    // `kind` points to a test of JS::Value such as isNumber, so one helper serves numbers and
    // booleans. args[0] is a handle, hence the get(). Callers convert args[0] without a test of
    // their own and rely on this one.
    if (!(args[0].get().*kind)()) {
        *result = zqJsFail(cx, kindText);
        return false;
    }
    *target = targetOf(args);
    // True only with target->object set, so callers use it without a null check.
    return reached(cx, args, *target, result);
}

bool setOpacity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Target target;
    bool result = false;
    if (!oneArgument(cx, args, &JS::Value::isNumber, "expecting number argument", &target, &result)) return result;
    // The number goes on as it is; its range is not checked here.
    target.object->setAlpha(zqJsFloat(args[0]));
    return zqJsNoResult(args);
}

bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Target target;
    bool result = false;
    if (!oneArgument(cx, args, &JS::Value::isBoolean, "expecting boolean argument", &target, &result)) return result;
    target.object->setVisible(args[0].toBoolean());
    return zqJsNoResult(args);
}

bool setFrame(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Target target;
    bool result = false;
    if (!oneArgument(cx, args, &JS::Value::isNumber, "expecting number argument", &target, &result)) return result;
    // Scripts pass doubles, and a plain cast of one outside the int range, such as 1e10, is
    // undefined behaviour in C++. The conversion therefore goes through the saturating helper.
    target.object->setFrame(zqJsSaturatingInt(args[0].toNumber()));
    return zqJsNoResult(args);
}

bool play(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    const Target target = targetOf(args);
    bool result = false;
    if (!reached(cx, args, target, &result)) return result;
    target.object->play();
    // Linked assets are spawned on an explicit play() from the script. The constructor starts the
    // object with play() alone and spawns none.
    target.object->spawnLinkedAssets();
    return zqJsNoResult(args);
}

// new Animation(model, component): the animation of the "AnimationModel" shown facing the
// camera on the component's entity. Other counts, a model that has gone or a component
// without entity give an object that names nothing.
bool construct(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Works with and without `new`. With it the object is made from the call's arguments, so that
    // the prototype follows the constructor used; without it a plain wrapper with no reference is
    // made.
    JS::RootedObject made(cx, args.isConstructing()
                                  ? JS_NewObjectForConstructor(cx, zqJsClass(ZQJsClassId::kAnimation), args)
                                  : zqJsNewObject(cx, ZQJsClassId::kAnimation, nullptr));
    if (!made) return false;
    // The wrapper exists before the arguments are looked at and gets its reference last. Each path
    // that skips the block below thus returns a valid wrapper that names nothing.
    if (args.length() == 2) {
        // A null model is a wrong argument like any other.
        if (args[0].isNull()) return zqJsFail(cx, "expecting AnimationModel and component arguments");
        const bool isModel = args[0].isObject() && zqJsIsInstance(&args[0].toObject(), ZQJsClassId::kAnimationModel);
        ZQJsClassId componentClass;
        // componentClass has no value until zqJsClassOf succeeds, so the order of these && terms
        // matters.
        const bool isComponent = args[1].isObject() && zqJsClassOf(&args[1].toObject(), &componentClass) &&
                                 zqJsPrivateKind(componentClass) == ZQJsPrivateKind::kComponent;
        if (!isModel || !isComponent) return zqJsFail(cx, "expecting AnimationModel and component arguments");
        const auto model = zqJsModelOf(&args[0].toObject());
        const auto* component = zqJsPrivate<ZQComponent>(&args[1].toObject(), ZQJsPrivateKind::kComponent);
        ZQEntityAssetCc* entity = component ? component->entity() : nullptr;
        // The class id test is what permits the static cast below. A model that has gone, one of
        // another class and a missing entity all fall through to the empty wrapper.
        if (model && model->classId() == ZQModelAnimation::staticClassId() && entity) {
            ZQPAnimationObject* object = ZQPAnimationObject::create(std::static_pointer_cast<ZQModelAnimation>(model));
            cocos2d::BillBoard* billboard = cocos2d::BillBoard::create();
            // The entity holds the billboard and the billboard holds the object, so the scene tree
            // keeps both alive. The billboard does the turning to the camera, which leaves the
            // object's own position, rotation and scale to the script.
            billboard->addChild(object);
            entity->addChild(billboard);
            // Comes after both addChild calls because `true` passes the mask down to the children
            // present at that moment. It also reaches any other children the entity already has.
            entity->setCameraMask(2, true);
            object->play();
            object->setVisible(true);
            // The wrapper stores a weak reference from the store, not the object itself, which is
            // what targetOf later locks.
            zqJsSetPrivate(made, ZQJsReferenceStore<ZQPAnimationObject>::take(object->weakReference()));
        }
    }
    args.rval().setObject(*made);
    return true;
}

}  // namespace zqjs_animation
}  // namespace

// Unlike the script constructor, this wraps an existing object: it does not place it in the scene,
// play it or change its visibility.
JSObject* zqJsNewAnimation(JSContext* cx, ZQPAnimationObject* object) {
    if (!object) return zqJsNewObject(cx, ZQJsClassId::kAnimation, nullptr);
    // Taken before the wrapper is made, so that the wrapper is created with its reference already
    // in place.
    auto* reference = ZQJsReferenceStore<ZQPAnimationObject>::take(object->weakReference());
    if (!reference) return nullptr;
    JSObject* made = zqJsNewObject(cx, ZQJsClassId::kAnimation, reference);
    // No wrapper took the reference over, so it goes back to the store here; otherwise it would
    // stay taken for good.
    if (!made) ZQJsReferenceStore<ZQPAnimationObject>::give(reference);
    return made;
}

// The constructor itself has internal linkage, so this is the entry other files can name.
bool zqJsAnimationConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return zqjs_animation::construct(cx, argc, vp);
}

// The numbers only set each function's length property. setPosition is listed with 3 and still
// accepts 2 arguments, because the natives do their own counting.
const JSFunctionSpec kZQJsAnimationMethods[] = {
    JS_FN("setPosition", zqjs_animation::setPosition, 3, kZQJsMemberFlags),
    JS_FN("position", zqjs_animation::position, 0, kZQJsMemberFlags),
    JS_FN("setRotation", zqjs_animation::setRotation, 3, kZQJsMemberFlags),
    JS_FN("rotation", zqjs_animation::rotation, 0, kZQJsMemberFlags),
    JS_FN("setScale", zqjs_animation::setScale, 3, kZQJsMemberFlags),
    JS_FN("scale", zqjs_animation::scale, 0, kZQJsMemberFlags),
    JS_FN("setOpacity", zqjs_animation::setOpacity, 1, kZQJsMemberFlags),
    JS_FN("setVisible", zqjs_animation::setVisible, 1, kZQJsMemberFlags),
    JS_FN("play", zqjs_animation::play, 1, kZQJsMemberFlags),
    JS_FN("setFrame", zqjs_animation::setFrame, 1, kZQJsMemberFlags),
    JS_FS_END,
};
