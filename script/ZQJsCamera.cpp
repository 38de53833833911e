// The script class "Camera": the 3D scene's camera entity. Scripts place it (stored
// position and rotation, which the camera applies over its follow behaviour), read where
// it is in the world, choose and tune its projection and follow settings, and convert
// between the screen (origin top left) and the world (script units).
//
// An object whose camera is gone (or that a script made) answers each method as its
// camera-less case: most setters take the call and change nothing, most getters give
// zero values, and the projection, plane, follow-vector and conversion methods report
// "null reference".
#include <string>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "script/ZQJs3D.h"
#include "script/ZQJsClassSpecs.h"

// Each file of natives keeps its helpers in a namespace of its own: the unity build
// compiles several such files as one.
namespace {
namespace zqjs_camera {

// Multiplying by this takes a script length to engine units, and dividing brings it back. Stored
// positions, world positions and ray origins are converted with it here; the two-argument
// setPosition, the planes, the ortho scale and the follow vectors pass their numbers on as given.
constexpr double kUnits = kZQJsSceneUnitsPerUnit;

// The class test has to come before the cast. "Camera" shares the private kind kEntity with
// "Entity", "Linker" and the lights, so the kind alone would let another entity through and the
// static_cast would then treat it as a camera. Null means a wrong `this` or an object with no
// entity behind it.
ZQEntityCameraCc* thisCamera(const JS::CallArgs& args) {
    if (!args.thisv().isObject() || !zqJsIsInstance(&args.thisv().toObject(), ZQJsClassId::kCamera)) return nullptr;
    return static_cast<ZQEntityCameraCc*>(zqJsThis<ZQEntityCc>(args, ZQJsPrivateKind::kEntity));
}

// Getters: the count; without a camera either the fallback value or "null reference".
ZQEntityCameraCc* cameraForGetter(JSContext* cx, const JS::CallArgs& args, bool* failed, bool nullIsError) {
    *failed = false;
    // The count is tested before the camera, so position(1) fails on its argument even when the
    // camera is gone.
    if (args.length() != 0) {
        *failed = true;
        zqJsFail(cx, "expecting 0 arguments");
        return nullptr;
    }
    ZQEntityCameraCc* camera = thisCamera(args);
    // With nullIsError false, a missing camera comes back as null while *failed stays false.
    // Callers therefore have to test the flag rather than the pointer to know whether an error was
    // raised.
    if (!camera && nullIsError) {
        *failed = true;
        zqJsFail(cx, kZQJsNullReference);
    }
    return camera;
}

// A getter whose camera-less answer is a fallback value.
template <class Answer>
bool softGetter(JSContext* cx, unsigned argc, JS::Value* vp, const Answer& answer) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    bool failed = false;
    ZQEntityCameraCc* camera = cameraForGetter(cx, args, &failed, false);
    // `answer` may receive a null camera here and has to choose the fallback itself. It does not
    // run after a wrong argument count, because an error is pending by then.
    return !failed && answer(args, camera);
}

// A getter that needs its camera.
template <class Answer>
bool hardGetter(JSContext* cx, unsigned argc, JS::Value* vp, const Answer& answer) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    bool failed = false;
    ZQEntityCameraCc* camera = cameraForGetter(cx, args, &failed, true);
    // A missing camera has already set `failed`, so `answer` can use the pointer without testing
    // it.
    return !failed && answer(args, camera);
}

// A setter of one argument of a kind; `act` runs with the camera, or not at all when the
// camera is gone and the call is `soft` (then it succeeds).
template <class Act>
bool oneArgumentSetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* countText,
                       bool (JS::Value::*kind)() const, const char* kindText, bool soft, const Act& act) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, countText);
    // The count test above makes args[0] meaningful, and this kind test lets `act` convert the
    // value without looking again. Both come before the camera lookup, so a wrong argument is an
    // error even in a soft call whose camera is gone.
    if (!(args[0].get().*kind)()) return zqJsFail(cx, kindText);
    ZQEntityCameraCc* camera = thisCamera(args);
    if (!camera) return soft ? zqJsReturnTrue(args) : zqJsFail(cx, kZQJsNullReference);
    // An `act` that returns false must have raised its own error first: to the engine, false with
    // no pending exception means the script is to be stopped, and a script cannot catch that.
    if (!act(args, camera)) return false;
    return zqJsReturnTrue(args);
}

// ---- placement ----

bool position(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Reads the stored position, the one the three-argument setPosition writes. For where the
    // camera ends up in the scene, worldPosition asks the engine camera instead.
    return softGetter(cx, argc, vp, [cx](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
        return zqJsReturnVec3(cx, args, camera ? camera->getPosition3D() / kUnits : cocos2d::Vec3());
    });
}

// Three arguments: the stored position in script units. Two: the node's own x and y,
// unscaled, z kept.
bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2 && args.length() != 3) return zqJsFail(cx, "expecting 2 or 3 arguments - x, y, optional z");
    if (!zqJsNumbers(args, args.length())) return zqJsFail(cx, "expecting number arguments");
    ZQEntityCameraCc* camera = thisCamera(args);
    if (!camera) return zqJsReturnTrue(args);
    if (args.length() == 3) {
        // This form replaces all three stored coordinates and scales them, so position() divides
        // by the same factor to give the script its own numbers back.
        camera->setPosition3D(cocos2d::Vec3(zqJsFloat(args[0]), zqJsFloat(args[1]), zqJsFloat(args[2])) * kUnits);
    } else {
        // The node's z has to be read first because the setter takes a whole vector. With the node
        // at z 5, setPosition(10, 20) puts it at (10, 20, 5) in engine units, with no scaling by
        // kUnits.
        const cocos2d::Vec3 node = camera->nodePosition3D();
        camera->setNodePosition3D(cocos2d::Vec3(zqJsFloat(args[0]), zqJsFloat(args[1]), node.z));
    }
    return zqJsReturnTrue(args);
}

// Angles have no length, so they pass through without kUnits in this getter and in setRotation.
bool rotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    return softGetter(cx, argc, vp, [cx](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
        return zqJsReturnVec3(cx, args, camera ? camera->getRotation3D() : cocos2d::Vec3());
    });
}

bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3) return zqJsFail(cx, "expecting 3 arguments - x,y,z");
    if (!zqJsNumbers(args, 3)) return zqJsFail(cx, "expecting number arguments");
    // The arguments are checked before this point, so a missing camera turns a valid call into a
    // success without effect, while a bad call still fails.
    if (ZQEntityCameraCc* camera = thisCamera(args)) camera->setRotation3D(zqJsVec3Args(args, 0));
    return zqJsReturnTrue(args);
}

bool setRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - Quaternion");
    // This turns away plain values early; whether the object really holds a rotation is left to
    // jsToQuaternion below.
    if (!args[0].isObject()) return zqJsFail(cx, "expecting Quaternion argument");
    cocos2d::Quaternion rotation;
    if (!jsToQuaternion(cx, args[0], &rotation)) return zqJsFailAfterReader(cx, "parsing arguments error");
    if (ZQEntityCameraCc* camera = thisCamera(args)) camera->setRotationQuat(rotation);
    return zqJsReturnTrue(args);
}

bool worldPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    return softGetter(cx, argc, vp, [cx](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
        // The translation part of the engine camera's node-to-world matrix includes the transforms
        // of all its parent nodes, which the stored position does not. The division brings it to
        // script units.
        const cocos2d::Vec3 at =
            camera ? camera->engineCamera()->getNodeToWorldTransform().getTranslation() / kUnits : cocos2d::Vec3();
        return zqJsReturnVec3(cx, args, at);
    });
}

bool worldRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    return softGetter(cx, argc, vp, [cx](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
        // A default cocos2d quaternion is the identity (0, 0, 0, 1), so an object without a camera
        // answers "no turn" rather than four zeros.
        cocos2d::Quaternion turn;
        if (camera) camera->engineCamera()->getNodeToWorldTransform().getRotation(&turn);
        return zqJsReturnQuaternion(cx, args, turn);
    });
}

// The point goes through the camera entity's node-to-world matrix and then the engine
// camera's world-to-node matrix; the result moves the entity node itself.
bool setWorldPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3) return zqJsFail(cx, "expecting 3 arguments - x,y,z");
    if (!zqJsNumbers(args, 3)) return zqJsFail(cx, "expecting number arguments");
    ZQEntityCameraCc* camera = thisCamera(args);
    if (!camera) return zqJsReturnTrue(args);
    // Scaling happens while the arguments are read, so both matrices below work in engine units
    // and the result can go to the node without another conversion.
    cocos2d::Vec3 point = zqJsVec3Args(args, 0, kUnits);
    camera->getNodeToWorldTransform().transformPoint(&point);
    // transformPoint overwrites its argument, so this step works on the output of the one before.
    // Matrix steps do not commute: swapping the two lines would give a different point.
    camera->engineCamera()->getWorldToNodeTransform().transformPoint(&point);
    camera->setNodePosition3D(point);
    return zqJsReturnTrue(args);
}

// ---- projection ----

bool setProjectionMatrix(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - matrix");
    if (!args[0].isObject()) return zqJsFail(cx, "expecting Mat4 argument");
    cocos2d::Mat4 matrix;
    // The matrix is read before the camera is looked up, so an object that cannot be read as a
    // matrix fails the call even when there is no camera to receive it.
    if (!jsToMat4(cx, args[0], &matrix)) return false;
    ZQEntityCameraCc* camera = thisCamera(args);
    if (!camera) return zqJsReturnTrue(args);
    camera->setProjectionMatrix(matrix);
    // A nudge of the stored z makes the camera apply its placement again.
    const cocos2d::Vec3 stored = camera->getPosition3D();
    // The matrix has to be set before this line, since the placement it triggers should run with
    // the new projection. The step is in engine units and goes into the stored value: a z of 5
    // becomes 5.001.
    camera->setPosition3D(cocos2d::Vec3(stored.x, stored.y, stored.z + 0.001f));
    return zqJsReturnTrue(args);
}

// Without a camera the field of view leaves the result undefined.
bool fieldOfView(JSContext* cx, unsigned argc, JS::Value* vp) {
    return softGetter(cx, argc, vp, [](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
        return camera ? zqJsReturnNumber(args, camera->fieldOfView()) : zqJsNoResult(args);
    });
}

// The field of view is a soft setter, so a missing camera is ignored. The ortho scale and the two
// planes go through numberSetter and raise "null reference" instead. isNumber accepts integers as
// well as doubles.
bool setFieldOfView(JSContext* cx, unsigned argc, JS::Value* vp) {
    return oneArgumentSetter(cx, argc, vp, "expecting 1 argument - float", &JS::Value::isNumber,
                             "expecting number argument", true, [](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
                                 camera->setFieldOfView(zqJsFloat(args[0]));
                                 return true;
                             });
}

// The member to read is a template argument, so each instantiation is a function with the plain
// native signature and can stand directly in the method table.
template <float (ZQEntityCameraCc::*Read)() const>
bool numberGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
    return hardGetter(cx, argc, vp, [](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
        return zqJsReturnNumber(args, (camera->*Read)());
    });
}

// The extra countText parameter means this does not have the native signature. The small functions
// below supply the text and are what the table binds.
template <void (ZQEntityCameraCc::*Write)(float)>
bool numberSetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* countText) {
    return oneArgumentSetter(cx, argc, vp, countText, &JS::Value::isNumber, "expecting number argument", false,
                             [](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
                                 (camera->*Write)(zqJsFloat(args[0]));
                                 return true;
                             });
}

bool setOrthoScale(JSContext* cx, unsigned argc, JS::Value* vp) {
    return numberSetter<&ZQEntityCameraCc::setOrthoScale>(cx, argc, vp, "expecting 1 argument - scale");
}
bool setNearPlane(JSContext* cx, unsigned argc, JS::Value* vp) {
    return numberSetter<&ZQEntityCameraCc::setNearPlane>(cx, argc, vp, "expecting 1 argument - plane");
}
bool setFarPlane(JSContext* cx, unsigned argc, JS::Value* vp) {
    return numberSetter<&ZQEntityCameraCc::setFarPlane>(cx, argc, vp, "expecting 1 argument - plane");
}

bool projection(JSContext* cx, unsigned argc, JS::Value* vp) {
    return hardGetter(cx, argc, vp, [cx](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
        return zqJsReturnString(cx, args, camera->projection());
    });
}

// The script's string goes to the camera as it is. This native checks that it is a string but not
// that it names a known projection.
bool setProjection(JSContext* cx, unsigned argc, JS::Value* vp) {
    return oneArgumentSetter(cx, argc, vp, "expecting 1 argument - projection", &JS::Value::isString,
                             "expecting string argument", false,
                             [cx](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
                                 camera->setProjection(zqJsBytes(cx, args[0].toString()));
                                 return true;
                             });
}

// ---- follow ----

bool setPositionFollow(JSContext* cx, unsigned argc, JS::Value* vp) {
    return oneArgumentSetter(cx, argc, vp, "expecting 1 argument - String (name of follow attribute)",
                             &JS::Value::isString, "expecting string argument", true,
                             [cx](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
                                 // toString() on a value is valid only when it holds a string. The
                                 // isString test in oneArgumentSetter has run by the time this
                                 // lambda does.
                                 camera->setPositionFollow(zqJsBytes(cx, args[0].toString()));
                                 return true;
                             });
}

// A missing camera answers 0, which a script cannot tell from a camera whose smoothing is 0.
bool rotationFollowSmooth(JSContext* cx, unsigned argc, JS::Value* vp) {
    return softGetter(cx, argc, vp, [](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
        return zqJsReturnNumber(args, camera ? camera->rotationFollowSmooth() : 0.0f);
    });
}

bool setRotationFollowSmooth(JSContext* cx, unsigned argc, JS::Value* vp) {
    return oneArgumentSetter(cx, argc, vp, "expecting 1 argument - float", &JS::Value::isNumber,
                             "expecting number argument", true, [](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
                                 camera->setRotationFollowSmooth(zqJsFloat(args[0]));
                                 return true;
                             });
}

// One template serves followForce, followOffset and followThreshold. Each has a followSetter twin
// in the table, and neither direction scales, so a script reads numbers in the same unit it wrote
// them in.
template <const cocos2d::Vec3& (ZQEntityCameraCc::*Read)() const>
bool followGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
    return hardGetter(cx, argc, vp, [cx](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
        return zqJsReturnVec3(cx, args, (camera->*Read)());
    });
}

// One object with x, y, z, or three numbers; unscaled.
template <void (ZQEntityCameraCc::*Write)(const cocos2d::Vec3&)>
bool followSetter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1 && args.length() != 3) return zqJsFail(cx, "expecting 1 or 3 arguments - x, y, z or Vec3 obj");
    // The camera is looked up before the argument kinds are tested, the other way round from
    // oneArgumentSetter. On an object without a camera, setFollowOffset("a") therefore reports
    // "null reference" and not the wrong kind.
    ZQEntityCameraCc* camera = thisCamera(args);
    if (!camera) return zqJsFail(cx, kZQJsNullReference);
    cocos2d::Vec3 vector;
    if (args.length() == 1) {
        if (!args[0].isObject()) return zqJsFail(cx, "expecting 1 Vec3 argument");
        if (!jsToVec3(cx, args[0], &vector)) return false;
    } else {
        if (!zqJsNumbers(args, 3)) return zqJsFail(cx, "expecting 3 number arguments");
        // No scale is passed, so setFollowOffset(0, 5, 10) hands over exactly (0, 5, 10), the same
        // as passing one object with those fields.
        vector = zqJsVec3Args(args, 0);
    }
    (camera->*Write)(vector);
    return zqJsReturnTrue(args);
}

// ---- screen and world ----

bool screenToWorld(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2 && args.length() != 3) return zqJsFail(cx, "expecting 2 or 3 arguments - x, y, z[optional]");
    if (!zqJsNumbers(args, args.length())) return zqJsFail(cx, "expecting number arguments");
    ZQEntityCameraCc* camera = thisCamera(args);
    if (!camera) return zqJsFail(cx, kZQJsNullReference);
    // A missing z counts as 0. The length has to be tested before args[2] is converted, because
    // with two arguments there is no third number to read.
    const cocos2d::Vec3 screen(zqJsFloat(args[0]), zqJsFloat(args[1]), args.length() == 3 ? zqJsFloat(args[2]) : 0.0f);
    // The result is returned without a division by kUnits, unlike the ray origin in returnRay, so
    // this relies on the entity's own method to answer in script units. worldToScreen likewise
    // passes its point on unscaled.
    return zqJsReturnVec3(cx, args, camera->screenToWorld(screen, true));
}

bool worldToScreen(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3) return zqJsFail(cx, "expecting 3 arguments - x,y,z");
    if (!zqJsNumbers(args, 3)) return zqJsFail(cx, "expecting number arguments");
    ZQEntityCameraCc* camera = thisCamera(args);
    if (!camera) return zqJsFail(cx, kZQJsNullReference);
    return zqJsReturnVec2(cx, args, camera->worldToScreen(zqJsVec3Args(args, 0), true));
}

// The origin in script units, the direction a unit vector.
bool returnRay(JSContext* cx, const JS::CallArgs& args, const ZQEntityCameraCc& camera, const cocos2d::Vec2& point) {
    const cocos2d::Ray ray = camera.screenRay(point, true);
    // A copy is needed because `ray` is const and normalize() works in place. A direction of (0,
    // 0, -2) becomes (0, 0, -1).
    cocos2d::Vec3 direction = ray._direction;
    direction.normalize();
    // Only the origin is divided: it is a place and so has a unit, while the direction has been
    // reduced to length 1 and would lose that if it were scaled too.
    return zqJsReturnObject(args, jsNewRay(cx, cocos2d::Ray(ray._origin / kUnits, direction)));
}

bool screenRay(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 arguments - pos");
    if (!args[0].isObject()) return zqJsFail(cx, "expecting Vec2 argument");
    ZQEntityCameraCc* camera = thisCamera(args);
    if (!camera) return zqJsFail(cx, kZQJsNullReference);
    cocos2d::Vec2 point;
    // The point is read after the camera lookup. On an object without a camera, a number as
    // argument reports the wrong kind, but an object with unusable fields reports "null
    // reference".
    if (!jsToVec2(cx, args[0], &point)) return false;
    return returnRay(cx, args, *camera, point);
}

bool screenCenterRay(JSContext* cx, unsigned argc, JS::Value* vp) {
    return hardGetter(cx, argc, vp, [cx](const JS::CallArgs& args, ZQEntityCameraCc* camera) {
        // For a window of 1280 by 720 this gives (640, 360). The centre is the same point whether
        // y is counted from the top or from the bottom, so it needs no flipping.
        const cocos2d::Size size = cocos2d::Director::getInstance()->getWinSize();
        return returnRay(cx, args, *camera, cocos2d::Vec2(size.width * 0.5f, size.height * 0.5f));
    });
}

}  // namespace zqjs_camera
}  // namespace

// The number in each entry is the `length` a script sees on the function, not a limit:
// screenToWorld says 2 and takes 3 as well, and the natives check their counts themselves.
// JS_FS_END must stay last, since the engine reads entries until it meets it. The extern
// declaration in ZQJsClassSpecs.h gives this const array the external linkage that the class table
// needs.
const JSFunctionSpec kZQJsCameraMethods[] = {
    JS_FN("setProjectionMatrix", zqjs_camera::setProjectionMatrix, 1, kZQJsMemberFlags),
    JS_FN("setPosition", zqjs_camera::setPosition, 3, kZQJsMemberFlags),
    JS_FN("position", zqjs_camera::position, 0, kZQJsMemberFlags),
    JS_FN("worldRotation", zqjs_camera::worldRotation, 0, kZQJsMemberFlags),
    JS_FN("worldPosition", zqjs_camera::worldPosition, 0, kZQJsMemberFlags),
    JS_FN("setWorldPosition", zqjs_camera::setWorldPosition, 3, kZQJsMemberFlags),
    JS_FN("setRotation", zqjs_camera::setRotation, 3, kZQJsMemberFlags),
    JS_FN("setRotationQuat", zqjs_camera::setRotationQuat, 1, kZQJsMemberFlags),
    JS_FN("rotation", zqjs_camera::rotation, 0, kZQJsMemberFlags),
    JS_FN("rotationFollowSmooth", zqjs_camera::rotationFollowSmooth, 0, kZQJsMemberFlags),
    JS_FN("setRotationFollowSmooth", zqjs_camera::setRotationFollowSmooth, 1, kZQJsMemberFlags),
    JS_FN("setPositionFollow", zqjs_camera::setPositionFollow, 1, kZQJsMemberFlags),
    JS_FN("followForce", zqjs_camera::followGetter<&ZQEntityCameraCc::followForce>, 0, kZQJsMemberFlags),
    JS_FN("setFollowForce", zqjs_camera::followSetter<&ZQEntityCameraCc::setFollowForce>, 1, kZQJsMemberFlags),
    JS_FN("followOffset", zqjs_camera::followGetter<&ZQEntityCameraCc::followOffset>, 0, kZQJsMemberFlags),
    JS_FN("setFollowOffset", zqjs_camera::followSetter<&ZQEntityCameraCc::setFollowOffset>, 1, kZQJsMemberFlags),
    JS_FN("followThreshold", zqjs_camera::followGetter<&ZQEntityCameraCc::followThreshold>, 0, kZQJsMemberFlags),
    JS_FN("setFollowThreshold", zqjs_camera::followSetter<&ZQEntityCameraCc::setFollowThreshold>, 1, kZQJsMemberFlags),
    JS_FN("setFieldOfView", zqjs_camera::setFieldOfView, 1, kZQJsMemberFlags),
    JS_FN("fieldOfView", zqjs_camera::fieldOfView, 0, kZQJsMemberFlags),
    JS_FN("setOrthoScale", zqjs_camera::setOrthoScale, 1, kZQJsMemberFlags),
    JS_FN("orthoScale", zqjs_camera::numberGetter<&ZQEntityCameraCc::orthoScale>, 0, kZQJsMemberFlags),
    JS_FN("setNearPlane", zqjs_camera::setNearPlane, 1, kZQJsMemberFlags),
    JS_FN("nearPlane", zqjs_camera::numberGetter<&ZQEntityCameraCc::nearPlane>, 0, kZQJsMemberFlags),
    JS_FN("setFarPlane", zqjs_camera::setFarPlane, 1, kZQJsMemberFlags),
    JS_FN("farPlane", zqjs_camera::numberGetter<&ZQEntityCameraCc::farPlane>, 0, kZQJsMemberFlags),
    JS_FN("setProjection", zqjs_camera::setProjection, 1, kZQJsMemberFlags),
    JS_FN("projection", zqjs_camera::projection, 0, kZQJsMemberFlags),
    JS_FN("screenToWorld", zqjs_camera::screenToWorld, 2, kZQJsMemberFlags),
    JS_FN("worldToScreen", zqjs_camera::worldToScreen, 3, kZQJsMemberFlags),
    JS_FN("screenRay", zqjs_camera::screenRay, 1, kZQJsMemberFlags),
    JS_FN("screenCenterRay", zqjs_camera::screenCenterRay, 0, kZQJsMemberFlags),
    JS_FS_END,
};
