#pragma once

// The shapes of natives that the script classes of components share: a receiver of one
// class, a getter, a setter of one value or of three numbers, each with its own texts.
// Every shape checks the argument count, then the kinds, then the component ("null
// reference"). Heavy: include it only from .cpp files.
#include <string>

#include "scene3d/ZQComponent.h"
#include "script/ZQJs3D.h"

// Results by the type of the value.
inline bool zqJsReturnValue(JSContext*, const JS::CallArgs& args, bool value) { return zqJsReturnBool(args, value); }
inline bool zqJsReturnValue(JSContext*, const JS::CallArgs& args, float value) {
    return zqJsReturnNumber(args, value);
}
inline bool zqJsReturnValue(JSContext* cx, const JS::CallArgs& args, const cocos2d::Vec3& value) {
    return zqJsReturnVec3(cx, args, value);
}
inline bool zqJsReturnValue(JSContext* cx, const JS::CallArgs& args, const std::string& value) {
    return zqJsReturnString(cx, args, value);
}

template <class C, ZQJsClassId Id>
struct ZQJsComponentCalls {
    // The component behind `this` when it is an object of the class; null otherwise or
    // once the component is gone.
    static C* self(const JS::CallArgs& args) {
        if (!args.thisv().isObject() || !zqJsIsInstance(&args.thisv().toObject(), Id)) return nullptr;
        return static_cast<C*>(zqJsPrivate<ZQComponent>(&args.thisv().toObject(), ZQJsPrivateKind::kComponent));
    }
    static C* checked(JSContext* cx, const JS::CallArgs& args, unsigned count, const char* countText,
                      ZQJsKindTest kind = nullptr, const char* kindText = nullptr) {
        return zqJsCheckArguments(cx, args, count, countText, kind, kindText) ? zqJsReceiver(cx, self(args)) : nullptr;
    }

    // No arguments; the result of `read` (bool, float, Vec3 or text).
    template <class Read>
    static bool get(JSContext* cx, unsigned argc, JS::Value* vp, const Read& read) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        C* component = checked(cx, args, 0, "expecting 0 arguments");
        return component && zqJsReturnValue(cx, args, read(*component));
    }
    // No arguments; `act`, then true.
    template <class Act>
    static bool act(JSContext* cx, unsigned argc, JS::Value* vp, const Act& act) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        C* component = checked(cx, args, 0, "expecting 0 arguments");
        if (!component) return false;
        act(*component);
        return zqJsReturnTrue(args);
    }
    // One boolean.
    template <class Write>
    static bool setBool(JSContext* cx, unsigned argc, JS::Value* vp, const char* countText, const Write& write) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        C* component = checked(cx, args, 1, countText, &JS::Value::isBoolean, "expecting boolean argument");
        if (!component) return false;
        write(*component, args[0].toBoolean());
        return zqJsReturnTrue(args);
    }
    // One number, as a float.
    template <class Write>
    static bool setNumber(JSContext* cx, unsigned argc, JS::Value* vp, const char* countText, const Write& write) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        C* component = checked(cx, args, 1, countText, &JS::Value::isNumber, "expecting number argument");
        if (!component) return false;
        write(*component, zqJsFloat(args[0]));
        return zqJsReturnTrue(args);
    }
    // One text.
    template <class Write>
    static bool setText(JSContext* cx, unsigned argc, JS::Value* vp, const char* countText, const Write& write) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        C* component = checked(cx, args, 1, countText, &JS::Value::isString, "expecting string argument");
        if (!component) return false;
        write(*component, zqJsBytes(cx, args[0].toString()));
        return zqJsReturnTrue(args);
    }
    // Three numbers.
    template <class Write>
    static bool setThree(JSContext* cx, unsigned argc, JS::Value* vp, const char* countText, const char* kindText,
                         const Write& write) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        C* component = checked(cx, args, 3, countText, &JS::Value::isNumber, kindText);
        if (!component) return false;
        write(*component, zqJsVec3Args(args, 0));
        return zqJsReturnTrue(args);
    }
    // A Vec3 object, or three numbers.
    template <class Write>
    static bool setVectorOrThree(JSContext* cx, unsigned argc, JS::Value* vp, const Write& write) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        if (args.length() != 1 && args.length() != 3) return zqJsFail(cx, "expecting 1 or 3 arguments - Vec3 or x,y,z");
        if (args.length() == 1 && !args[0].isObject()) return zqJsFail(cx, "expecting 1 Vec3 argument");
        if (args.length() == 3 && !zqJsNumbers(args, 3)) return zqJsFail(cx, "expecting 3 number arguments");
        C* component = zqJsReceiver(cx, self(args));
        if (!component) return false;
        cocos2d::Vec3 vector;
        if (args.length() == 3) vector = zqJsVec3Args(args, 0);
        else if (!jsToVec3(cx, args[0], &vector)) return false;
        write(*component, vector);
        return zqJsReturnTrue(args);
    }
};

// Natives every component class with a body or a sensor binds: the component's entity as
// its script object (null without one). Whether the object still names a component is
// zqJsComponentIsRemoved, shared by every component class.
bool zqJsComponentParentEntity(JSContext* cx, unsigned argc, JS::Value* vp);
