// The script class "Linker": a joint between the bodies of two placed assets. The setters
// store; init builds the joint from what is stored. Pivots and axes are physics units and
// world directions; nothing here scales.
#include <string>

#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityLinkerCc.h"
#include "script/ZQJs3D.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsComponentCalls.h"

namespace {
namespace zqjs_linker {

// Null for a non-object, for another class and for a linker object whose entity is not there; the
// last case falls out of dynamic_cast on null. No error is raised here, which leaves the report to
// checked() or setEntities.
ZQEntityLinkerCc* thisLinker(const JS::CallArgs& args) {
    if (!args.thisv().isObject() || !zqJsIsInstance(&args.thisv().toObject(), ZQJsClassId::kLinker)) return nullptr;
    return dynamic_cast<ZQEntityLinkerCc*>(zqJsEntityOf(args.thisv()));
}

// The common gate of the natives: count, then kind, then receiver. Null means the call has failed
// and the native returns false. The kind defaults to null for calls without arguments, where there
// is nothing to test.
ZQEntityLinkerCc* checked(JSContext* cx, const JS::CallArgs& args, unsigned count, const char* countText,
                          ZQJsKindTest kind = nullptr, const char* kindText = nullptr) {
    return zqJsCheckArguments(cx, args, count, countText, kind, kindText) ? zqJsReceiver(cx, thisLinker(args))
                                                                          : nullptr;
}

// Body of the plain getters. read takes the linker by reference, so it runs after the null test,
// and the type it returns decides how zqJsReturnValue hands the result to the script.
template <class Read>
bool get(JSContext* cx, unsigned argc, JS::Value* vp, const Read& read) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityLinkerCc* linker = checked(cx, args, 0, "expecting 0 arguments");
    return linker && zqJsReturnValue(cx, args, read(*linker));
}

// The vector is converted completely before write runs, so a refused argument leaves the linker's
// stored value as it was.
template <class Write>
bool setVector(JSContext* cx, unsigned argc, JS::Value* vp, const char* countText, const Write& write) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityLinkerCc* linker = checked(cx, args, 1, countText, &JS::Value::isObject, "expecting Vec3 argument");
    cocos2d::Vec3 vector;
    if (!linker || !jsToVec3(cx, args[0], &vector)) return false;
    write(*linker, vector);
    return zqJsReturnTrue(args);
}

// kind and read must be given as a pair: read has no way to fail, so the kind test has to admit
// just the values it can take, such as isBoolean with readBool. Value is deduced from the reader's
// return type.
template <class Write, class Value>
bool setValue(JSContext* cx, unsigned argc, JS::Value* vp, const char* countText, ZQJsKindTest kind,
              const char* kindText, Value (*read)(JSContext*, const JS::Value&), const Write& write) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityLinkerCc* linker = checked(cx, args, 1, countText, kind, kindText);
    if (!linker) return false;
    write(*linker, read(cx, args[0]));
    return zqJsReturnTrue(args);
}

// The context is unused but has to be in the signature, because setValue takes its reader as a
// plain function pointer of one fixed shape.
bool readBool(JSContext*, const JS::Value& value) { return value.toBoolean(); }
float readFloat(JSContext*, const JS::Value& value) { return zqJsFloat(value); }
// JS::Value::toString is an accessor for a value that already is a string, not a conversion, so
// this reader may run only behind an isString test, as in setType.
std::string readText(JSContext* cx, const JS::Value& value) { return zqJsBytes(cx, value.toString()); }

bool type(JSContext* cx, unsigned argc, JS::Value* vp) {
    return get(cx, argc, vp, [](ZQEntityLinkerCc& l) { return l.jointType(); });
}
// Whatever string arrives is handed on; no list of joint names is checked at this level.
bool setType(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setValue(cx, argc, vp, "expecting 1 argument - type", &JS::Value::isString, "expecting string argument",
                    readText, [](ZQEntityLinkerCc& l, const std::string& t) { l.setJointType(t); });
}
bool position(JSContext* cx, unsigned argc, JS::Value* vp) {
    return get(cx, argc, vp, [](ZQEntityLinkerCc& l) { return l.pivot(); });
}
// The script's position is the joint's pivot. It goes through unscaled: a 2 stays 2 here, while
// setPosition of a light would store 100.
bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setVector(cx, argc, vp, "expecting 1 argument - pos",
                     [](ZQEntityLinkerCc& l, const cocos2d::Vec3& v) { l.setPivot(v); });
}
bool hingeAxis(JSContext* cx, unsigned argc, JS::Value* vp) {
    return get(cx, argc, vp, [](ZQEntityLinkerCc& l) { return l.hingeAxis(); });
}
// The axis is passed on as given, without being brought to length 1 here.
bool setHingeAxis(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setVector(cx, argc, vp, "expecting 1 argument - axis",
                     [](ZQEntityLinkerCc& l, const cocos2d::Vec3& v) { l.setHingeAxis(v); });
}

// Serves entityA and entityB, told apart by the accessor given as template argument. It does not
// go through get, because the result is an entity that zqJsEntityValue has to turn into its script
// value.
template <ZQEntityCc* (ZQEntityLinkerCc::*Entity)() const>
bool entity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityLinkerCc* linker = checked(cx, args, 0, "expecting 0 arguments");
    if (!linker) return false;
    args.rval().set(zqJsEntityValue((linker->*Entity)()));
    return true;
}

// The arguments are judged before the receiver: count, then null, then class. Null has its own
// text and must be tested ahead of the class loop, which would otherwise report it as a wrong
// type. An undefined argument is not null and does get the loop's text.
bool setEntities(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2) return zqJsFail(cx, "expecting 2 argument - entityA, entityB");
    if (args[0].isNull() || args[1].isNull()) return zqJsFail(cx, "one of argument is null");
    for (unsigned i = 0; i < 2; ++i)
        if (!args[i].isObject() || !zqJsIsInstance(&args[i].toObject(), ZQJsClassId::kEntity))
            return zqJsFail(cx, "expecting Entity arguments");
    ZQEntityLinkerCc* linker = thisLinker(args);
    ZQEntityCc* a = zqJsEntityOf(args[0]);
    ZQEntityCc* b = zqJsEntityOf(args[1]);
    // An object can have the right class and still yield no entity, so all three pointers are
    // tested together. Past this line setEntities gets two real entities.
    if (!linker || !a || !b) return zqJsFail(cx, kZQJsNullReference);
    linker->setEntities(a, b);
    return zqJsReturnTrue(args);
}

// Call it after the setters, as it works from the stored values. The true it returns says that the
// checks passed and buildJoint was called, not that a joint now exists.
bool init(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQEntityLinkerCc* linker = checked(cx, args, 0, "expecting 0 arguments");
    if (!linker) return false;
    linker->buildJoint();
    return zqJsReturnTrue(args);
}

bool isMotorEnabled(JSContext* cx, unsigned argc, JS::Value* vp) {
    return get(cx, argc, vp, [](ZQEntityLinkerCc& l) { return l.isMotorEnabled(); });
}
// Takes a real boolean; a number such as 1 is refused before the linker is looked up.
bool enableMotor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setValue(cx, argc, vp, "expecting 1 arguments - bool", &JS::Value::isBoolean, "expecting boolean argument",
                    readBool, [](ZQEntityLinkerCc& l, bool on) { l.enableMotor(on); });
}
bool motorVelocity(JSContext* cx, unsigned argc, JS::Value* vp) {
    return get(cx, argc, vp, [](ZQEntityLinkerCc& l) { return l.motorVelocity(); });
}
// Stores the velocity and leaves the motor switch alone; enableMotor is a separate call.
bool setMotorVelocity(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setValue(cx, argc, vp, "expecting 1 argument - float", &JS::Value::isNumber, "expecting number argument",
                    readFloat, [](ZQEntityLinkerCc& l, float v) { l.setMotorVelocity(v); });
}
bool maxMotorImpulse(JSContext* cx, unsigned argc, JS::Value* vp) {
    return get(cx, argc, vp, [](ZQEntityLinkerCc& l) { return l.maxMotorImpulse(); });
}
bool setMaxMotorImpulse(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setValue(cx, argc, vp, "expecting 1 arguments - float", &JS::Value::isNumber, "expecting number argument",
                    readFloat, [](ZQEntityLinkerCc& l, float v) { l.setMaxMotorImpulse(v); });
}

// The linkers that join the entity, in the scene's entity order.
bool entityLinkers(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 arguments - entity");
    if (!args[0].isObject() || !zqJsIsInstance(&args[0].toObject(), ZQJsClassId::kEntity))
        return zqJsFail(cx, "expecting Entity argument");
    // The argument goes through the check otherwise used for receivers, so an Entity object
    // without an entity fails the same way. This native is static and does not look at its own
    // receiver.
    ZQEntityCc* entity = zqJsReceiver(cx, zqJsEntityOf(args[0]));
    if (!entity) return false;
    // The rooted vector keeps the collected objects visible to the garbage collector while the
    // list grows and the result array is made.
    JS::RootedValueVector values(cx);
    // A linker without a script object is left out, so the array can be shorter than the list from
    // linkersOf; with no linkers it is empty. A failed append ends the call.
    for (ZQEntityLinkerCc* linker : ZQEntityLinkerCc::linkersOf(entity))
        if (JSObject* object = linker->getJsObject())
            if (!values.append(JS::ObjectValue(*object))) return false;
    return zqJsReturnArray(cx, args, values);
}

}  // namespace zqjs_linker
}  // namespace

const JSFunctionSpec kZQJsLinkerMethods[] = {
    JS_FN("remove", zqJsEntityRemove, 0, kZQJsMemberFlags),
    JS_FN("isRemoved", zqJsEntityIsRemoved, 0, kZQJsMemberFlags),
    JS_FN("type", zqjs_linker::type, 0, kZQJsMemberFlags),
    JS_FN("setType", zqjs_linker::setType, 1, kZQJsMemberFlags),
    JS_FN("position", zqjs_linker::position, 0, kZQJsMemberFlags),
    JS_FN("setPosition", zqjs_linker::setPosition, 1, kZQJsMemberFlags),
    JS_FN("hingeAxis", zqjs_linker::hingeAxis, 0, kZQJsMemberFlags),
    JS_FN("setHingeAxis", zqjs_linker::setHingeAxis, 1, kZQJsMemberFlags),
    JS_FN("entityA", zqjs_linker::entity<&ZQEntityLinkerCc::jointEntityA>, 0, kZQJsMemberFlags),
    JS_FN("entityB", zqjs_linker::entity<&ZQEntityLinkerCc::jointEntityB>, 0, kZQJsMemberFlags),
    JS_FN("setEntities", zqjs_linker::setEntities, 2, kZQJsMemberFlags),
    JS_FN("init", zqjs_linker::init, 0, kZQJsMemberFlags),
    JS_FN("isMotorEnabled", zqjs_linker::isMotorEnabled, 0, kZQJsMemberFlags),
    JS_FN("enableMotor", zqjs_linker::enableMotor, 1, kZQJsMemberFlags),
    JS_FN("motorVelocity", zqjs_linker::motorVelocity, 0, kZQJsMemberFlags),
    JS_FN("setMotorVelocity", zqjs_linker::setMotorVelocity, 1, kZQJsMemberFlags),
    JS_FN("maxMotorImpulse", zqjs_linker::maxMotorImpulse, 0, kZQJsMemberFlags),
    JS_FN("setMaxMotorImpulse", zqjs_linker::setMaxMotorImpulse, 1, kZQJsMemberFlags),
    JS_FS_END,
};

// Kept apart from the table above because these are called on the class itself, as in
// Linker.entityLinkers(entity).
const JSFunctionSpec kZQJsLinkerStaticMethods[] = {
    JS_FN("entityLinkers", zqjs_linker::entityLinkers, 1, kZQJsMemberFlags),
    JS_FS_END,
};
