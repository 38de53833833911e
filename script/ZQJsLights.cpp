// The script classes of the lights: "Sun", "Spot Light" and "Point Light". Positions are
// script units (scene units / 50), rotations degrees, colours 0..1 per channel, ranges
// script units and cut-off angles degrees; each light's values live in its light node.
#include "scene3d/ZQEntityLightCc.h"
#include "scene3d/ZQEntityLightSunCc.h"
#include "scene3d/ZQEntityPointSpotLightCc.h"
#include "script/ZQJs3D.h"
#include "script/ZQJsClassSpecs.h"

namespace {
namespace zqjs_lights {

// The three light classes; the natives they share are told apart by this index.
enum Kind : int { kSun, kSpot, kPoint };

// The count texts of the setters, per class (the classes grew apart and games see them).
struct SetterTexts {
    // Null in the sun's row, as are visible, range and cutOffAngle: the sun's method table lists
    // no setter that would read them.
    const char* position;
    const char* rotation;
    const char* rotationQuat;
    const char* visible;
    const char* color;
    const char* intensity;
    const char* range;
    // Set in the spot row alone, since setCutOffAngle is instantiated for kSpot and for no other
    // class.
    const char* cutOffAngle;
};
// Indexed by Kind through kTexts[K], so the rows must stay in the enum's order: sun, spot, point.
// A null stands where the class has no such setter. Before a setter is added to a method table its
// text has to be filled in here; setCutOffAngle<kPoint>, for instance, would read the null that
// ends the third row.
constexpr SetterTexts kTexts[] = {
    {nullptr, "expecting 1 argument - Vec3 rotation", "expecting 1 argument - Quaternion rotation", nullptr,
     "expecting 1 arguments - Vec3 color", "expecting 1 argument - number intensity", nullptr, nullptr},
    {"expecting 1 argument - position", "expecting 1 argument - rotation", "expecting 1 argument - rotation",
     "expecting 1 argument - visibility", "expecting 1 argument - Vec3", "expecting 1 argument - intensity",
     "expecting 1 arguments - range", "expecting 1 arguments - angle"},
    {"expecting 1 arguments - position", "expecting 1 arguments - rotation",
     "expecting 1 arguments - rotation Quaternion", "expecting 1 arguments - visibility",
     "expecting 1 arguments - color (Vec3)", "expecting 1 arguments - intensity (0-1)", "expecting 1 arguments - range",
     nullptr},
};

// What a light method works on: the node that moves and turns, and the light's values.
// The sun's light node alone takes its model's "Rotation" (its own node turns only with
// its keyframes), so the sun's rotation is its light node's.
struct Light {
    // Takes position, rotation and visibility. For the sun it is the same object as values; for a
    // spot or point light it is the entity itself.
    cocos2d::Node* node = nullptr;
    // Holds colour, intensity, range and cut-off angle, and is the node that turned() updates.
    ZQEntityLightCc* values = nullptr;
    // Both halves must be present, so an entity whose light node is null counts as no light, and
    // one test covers both pointers for the callers.
    explicit operator bool() const { return node && values; }
};

// Finds the light in two steps, first by the script class of the receiver and then by the C++ type
// of its entity. It reports nothing itself: an empty Light comes back for a non-object, another
// class or a missing entity, and receiver() turns that into the script error.
Light lightOf(const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return {};
    JSObject* object = &args.thisv().toObject();
    // Any of the three classes passes, because natives such as rotation and color stand in all
    // three method tables. The class is settled before the private pointer is read as an entity.
    if (!zqJsIsInstance(object, ZQJsClassId::kSun) && !zqJsIsInstance(object, ZQJsClassId::kSpotLight) &&
        !zqJsIsInstance(object, ZQJsClassId::kPointLight))
        return {};
    // A null entity needs no test of its own: dynamic_cast of null gives null, so both casts below
    // miss and the empty Light is returned.
    ZQEntityCc* entity = zqJsPrivate<ZQEntityCc>(object, ZQJsPrivateKind::kEntity);
    if (auto* sun = dynamic_cast<ZQEntityLightSunCc*>(entity)) return {sun->lightNode(), sun->lightNode()};
    if (auto* local = dynamic_cast<ZQEntityLocalLightCc*>(entity)) return {local, local->light()};
    return {};
}

// Adds the error to lightOf. A native that gets an empty Light has nothing left to report and just
// returns false.
Light receiver(JSContext* cx, const JS::CallArgs& args) {
    Light light = lightOf(args);
    if (!light) zqJsFail(cx, kZQJsNullReference);
    return light;
}

// The argument count is checked before the receiver, so a call that is wrong in both ways gets the
// count text. Used by the getters, whose text is the same for the three classes.
Light withoutArguments(JSContext* cx, const JS::CallArgs& args) {
    return zqJsCheckArguments(cx, args, 0, "expecting 0 arguments") ? receiver(cx, args) : Light{};
}

// Checks count, then the kind of the argument, then the receiver. The kind test is a member of
// JS::Value such as &JS::Value::isBoolean; once it has passed, the setter may use the matching
// accessor on args[0] without a test of its own.
Light forSetter(JSContext* cx, const JS::CallArgs& args, const char* countText, ZQJsKindTest kind,
                const char* kindText) {
    return zqJsCheckArguments(cx, args, 1, countText, kind, kindText) ? receiver(cx, args) : Light{};
}

// A direction changed by a script shows at once, not only at the light's next update.
void turned(const Light& light) { light.values->update(0.0f); }

// ---- position and visibility (the entity node's own values) ----

bool position(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const Light light = withoutArguments(cx, args);
    // With an empty Light the && stops before node is touched and the native returns false. Scene
    // units are divided down to script units: a node at x = 100 reads as 2.
    return light && zqJsReturnVec3(cx, args, light.node->getPosition3D() / ZQEntityCc::kSceneUnitsPerUnit);
}

// K does nothing but choose the row of error texts; the light itself is found from the receiver at
// run time.
template <int K>
bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const Light light = forSetter(cx, args, kTexts[K].position, &JS::Value::isObject, "expecting Vec3 argument");
    cocos2d::Vec3 place;
    // The order matters: args[0] is converted once the light is known, and the node is moved after
    // the whole vector has been read, so a failed call leaves the light where it was.
    if (!light || !jsToVec3(cx, args[0], &place)) return false;
    // The reverse of position(): a script x of 2 is stored as 100.
    light.node->setPosition3D(place * static_cast<float>(kZQJsSceneUnitsPerUnit));
    return zqJsReturnTrue(args);
}

template <int K>
bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const Light light = forSetter(cx, args, kTexts[K].visible, &JS::Value::isBoolean, "expecting boolean argument");
    if (!light) return false;
    // toBoolean is valid here because forSetter let nothing but a real boolean through; a 0 or 1
    // from the script is refused.
    light.node->setVisible(args[0].toBoolean());
    return zqJsReturnTrue(args);
}

// ---- rotation ----

bool rotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const Light light = withoutArguments(cx, args);
    // Degrees go out unscaled. A cocos2d-x node keeps its Euler angles and its quaternion in step,
    // so this also answers after setRotationQuat.
    return light && zqJsReturnVec3(cx, args, light.node->getRotation3D());
}

bool rotationQuat(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const Light light = withoutArguments(cx, args);
    return light && zqJsReturnQuaternion(cx, args, light.node->getRotationQuat());
}

template <int K>
bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const Light light = forSetter(cx, args, kTexts[K].rotation, &JS::Value::isObject, "expecting Vec3 argument");
    cocos2d::Vec3 angles;
    if (!light || !jsToVec3(cx, args[0], &angles)) return false;
    // Each angle is wrapped before it is stored, so a script that reads rotation() back gets the
    // wrapped angles, which can differ from the numbers it passed.
    light.node->setRotation3D(cocos2d::Vec3(static_cast<float>(zqJsWrapAngle(angles.x)),
                                            static_cast<float>(zqJsWrapAngle(angles.y)),
                                            static_cast<float>(zqJsWrapAngle(angles.z))));
    // Has to follow the write to the node, since the update is there to pick up the new direction.
    // For a spot or point light it runs on the light node, not on the entity that was just turned.
    turned(light);
    return zqJsReturnTrue(args);
}

// A quaternion the reader refuses leaves the rotation as it was, after the reader's text.
template <int K>
bool setRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const Light light =
        forSetter(cx, args, kTexts[K].rotationQuat, &JS::Value::isObject, "expecting Quaternion argument");
    cocos2d::Quaternion turn;
    if (!light || !jsToQuaternion(cx, args[0], &turn)) return false;
    // Stored as read; the angle wrapping of setRotation has no part here.
    light.node->setRotationQuat(turn);
    turned(light);
    return zqJsReturnTrue(args);
}

// ---- the light's values ----

bool color(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const Light light = withoutArguments(cx, args);
    return light && zqJsReturnVec3(cx, args, light.values->color);
}

template <int K>
bool setColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const Light light = forSetter(cx, args, kTexts[K].color, &JS::Value::isObject, "expecting Vec3 argument");
    cocos2d::Vec3 value;
    if (!light || !jsToVec3(cx, args[0], &value)) return false;
    // Written straight into the light node's field, with no clamping to 0..1 at this point and no
    // call to turned(), which is kept for changes of direction.
    light.values->color = value;
    return zqJsReturnTrue(args);
}

// One getter for the float fields of the light node: the pointer to member names the field at
// compile time, so a new float value needs a table entry and no new function.
template <float ZQEntityLightCc::*Field>
bool number(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const Light light = withoutArguments(cx, args);
    return light && zqJsReturnNumber(args, light.values->*Field);
}

// Field says what is written, Text which column of kTexts holds the count error, and K which row.
// setRange<kSpot> thus writes range and, on a wrong count, reports "expecting 1 arguments -
// range".
template <float ZQEntityLightCc::*Field, const char* SetterTexts::*Text, int K>
bool setNumber(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // isNumber accepts both of SpiderMonkey's number forms, integer and double, so 3 and 3.5 pass
    // while the string "3" is refused.
    const Light light = forSetter(cx, args, kTexts[K].*Text, &JS::Value::isNumber, "expecting number argument");
    if (!light) return false;
    light.values->*Field = zqJsFloat(args[0]);
    return zqJsReturnTrue(args);
}

// Short names for the fields, used as template arguments in the wrappers and tables below. They
// must point to float members, or number and setNumber will not take them.
constexpr auto kIntensity = &ZQEntityLightCc::intensity;
constexpr auto kRange = &ZQEntityLightCc::range;
constexpr auto kCutOff = &ZQEntityLightCc::cutOffAngle;

// Fixes field and text so that K is the one argument left. JS_FN is a macro, and the preprocessor
// would split setNumber's three template arguments at their commas; a wrapper with a single
// argument can stand in the tables as it is.
template <int K>
bool setIntensity(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setNumber<kIntensity, &SetterTexts::intensity, K>(cx, argc, vp);
}
template <int K>
bool setRange(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setNumber<kRange, &SetterTexts::range, K>(cx, argc, vp);
}
template <int K>
bool setCutOffAngle(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setNumber<kCutOff, &SetterTexts::cutOffAngle, K>(cx, argc, vp);
}

}  // namespace zqjs_lights
}  // namespace

// The sun offers direction, colour and intensity. The <kSun> on a setter must match the class of
// the table, since it picks the error texts; the getters need no such mark.
const JSFunctionSpec kZQJsSunMethods[] = {
    JS_FN("rotation", zqjs_lights::rotation, 0, kZQJsMemberFlags),
    JS_FN("rotationQuat", zqjs_lights::rotationQuat, 0, kZQJsMemberFlags),
    JS_FN("setRotation", zqjs_lights::setRotation<zqjs_lights::kSun>, 1, kZQJsMemberFlags),
    JS_FN("setRotationQuat", zqjs_lights::setRotationQuat<zqjs_lights::kSun>, 1, kZQJsMemberFlags),
    JS_FN("color", zqjs_lights::color, 0, kZQJsMemberFlags),
    JS_FN("setColor", zqjs_lights::setColor<zqjs_lights::kSun>, 1, kZQJsMemberFlags),
    JS_FN("intensity", zqjs_lights::number<zqjs_lights::kIntensity>, 0, kZQJsMemberFlags),
    JS_FN("setIntensity", zqjs_lights::setIntensity<zqjs_lights::kSun>, 1, kZQJsMemberFlags),
    JS_FS_END,
};

// position and worldPosition are the same native, and so are their setters: both pairs work on the
// node's own position, relative to its parent. Visibility is read, and the light removed, by the
// natives shared with other entities.
const JSFunctionSpec kZQJsSpotLightMethods[] = {
    JS_FN("position", zqjs_lights::position, 0, kZQJsMemberFlags),
    JS_FN("worldPosition", zqjs_lights::position, 0, kZQJsMemberFlags),
    JS_FN("setPosition", zqjs_lights::setPosition<zqjs_lights::kSpot>, 1, kZQJsMemberFlags),
    JS_FN("setWorldPosition", zqjs_lights::setPosition<zqjs_lights::kSpot>, 1, kZQJsMemberFlags),
    JS_FN("rotation", zqjs_lights::rotation, 0, kZQJsMemberFlags),
    JS_FN("rotationQuat", zqjs_lights::rotationQuat, 0, kZQJsMemberFlags),
    JS_FN("setRotation", zqjs_lights::setRotation<zqjs_lights::kSpot>, 1, kZQJsMemberFlags),
    JS_FN("setRotationQuat", zqjs_lights::setRotationQuat<zqjs_lights::kSpot>, 1, kZQJsMemberFlags),
    JS_FN("isVisible", zqJsEntityIsVisible, 0, kZQJsMemberFlags),
    JS_FN("setVisible", zqjs_lights::setVisible<zqjs_lights::kSpot>, 1, kZQJsMemberFlags),
    JS_FN("color", zqjs_lights::color, 0, kZQJsMemberFlags),
    JS_FN("setColor", zqjs_lights::setColor<zqjs_lights::kSpot>, 1, kZQJsMemberFlags),
    JS_FN("intensity", zqjs_lights::number<zqjs_lights::kIntensity>, 0, kZQJsMemberFlags),
    JS_FN("setIntensity", zqjs_lights::setIntensity<zqjs_lights::kSpot>, 1, kZQJsMemberFlags),
    JS_FN("range", zqjs_lights::number<zqjs_lights::kRange>, 0, kZQJsMemberFlags),
    JS_FN("setRange", zqjs_lights::setRange<zqjs_lights::kSpot>, 1, kZQJsMemberFlags),
    JS_FN("cutOffAngle", zqjs_lights::number<zqjs_lights::kCutOff>, 0, kZQJsMemberFlags),
    JS_FN("setCutOffAngle", zqjs_lights::setCutOffAngle<zqjs_lights::kSpot>, 1, kZQJsMemberFlags),
    JS_FN("remove", zqJsEntityRemove, 0, kZQJsMemberFlags),
    JS_FN("isRemoved", zqJsEntityIsRemoved, 0, kZQJsMemberFlags),
    JS_FS_END,
};

// The spot light's list without the cut-off angle, with kPoint in the setters.
const JSFunctionSpec kZQJsPointLightMethods[] = {
    JS_FN("position", zqjs_lights::position, 0, kZQJsMemberFlags),
    JS_FN("worldPosition", zqjs_lights::position, 0, kZQJsMemberFlags),
    JS_FN("setPosition", zqjs_lights::setPosition<zqjs_lights::kPoint>, 1, kZQJsMemberFlags),
    JS_FN("setWorldPosition", zqjs_lights::setPosition<zqjs_lights::kPoint>, 1, kZQJsMemberFlags),
    JS_FN("rotation", zqjs_lights::rotation, 0, kZQJsMemberFlags),
    JS_FN("rotationQuat", zqjs_lights::rotationQuat, 0, kZQJsMemberFlags),
    JS_FN("setRotation", zqjs_lights::setRotation<zqjs_lights::kPoint>, 1, kZQJsMemberFlags),
    JS_FN("setRotationQuat", zqjs_lights::setRotationQuat<zqjs_lights::kPoint>, 1, kZQJsMemberFlags),
    JS_FN("isVisible", zqJsEntityIsVisible, 0, kZQJsMemberFlags),
    JS_FN("setVisible", zqjs_lights::setVisible<zqjs_lights::kPoint>, 1, kZQJsMemberFlags),
    JS_FN("color", zqjs_lights::color, 0, kZQJsMemberFlags),
    JS_FN("setColor", zqjs_lights::setColor<zqjs_lights::kPoint>, 1, kZQJsMemberFlags),
    JS_FN("intensity", zqjs_lights::number<zqjs_lights::kIntensity>, 0, kZQJsMemberFlags),
    JS_FN("setIntensity", zqjs_lights::setIntensity<zqjs_lights::kPoint>, 1, kZQJsMemberFlags),
    JS_FN("range", zqjs_lights::number<zqjs_lights::kRange>, 0, kZQJsMemberFlags),
    JS_FN("setRange", zqjs_lights::setRange<zqjs_lights::kPoint>, 1, kZQJsMemberFlags),
    JS_FN("remove", zqJsEntityRemove, 0, kZQJsMemberFlags),
    JS_FN("isRemoved", zqJsEntityIsRemoved, 0, kZQJsMemberFlags),
    JS_FS_END,
};
