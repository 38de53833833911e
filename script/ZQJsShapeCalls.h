#pragma once

// The natives of a component's collision shape and affected asset, which the physics
// body ("ComponentPhysics3D") and the sensor ("ComponentCollision") share: both keep the
// shape in the fields shapeType, shapePosition, shapeRotation, shapeScale and mesh, and
// their affected asset as a code (positive: an asset model's id). The setters only store;
// the shape changes at the next rebuild. Heavy: include it only from .cpp files.
#include <memory>
#include <string>

#include "scene3d/ZQMath3D.h"
#include "schema/ZQModelMesh.h"
#include "script/ZQJsComponentCalls.h"
#include "script/ZQJsModelReference.h"

template <class C, ZQJsClassId Id>
struct ZQJsShapeCalls {
    using Calls = ZQJsComponentCalls<C, Id>;

    static bool setShapeType(JSContext* cx, unsigned argc, JS::Value* vp) {
        return Calls::setText(cx, argc, vp, "expecting 1 argument - type",
                              [](C& c, const std::string& type) { c.shapeType = type; });
    }
    static bool shapeType(JSContext* cx, unsigned argc, JS::Value* vp) {
        return Calls::get(cx, argc, vp, [](C& c) { return c.shapeType; });
    }
    static bool setShapePosition(JSContext* cx, unsigned argc, JS::Value* vp) {
        return Calls::setVectorOrThree(cx, argc, vp, [](C& c, const cocos2d::Vec3& v) { c.shapePosition = v; });
    }
    static bool shapePosition(JSContext* cx, unsigned argc, JS::Value* vp) {
        return Calls::get(cx, argc, vp, [](C& c) { return c.shapePosition; });
    }
    static bool setShapeRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
        return Calls::setVectorOrThree(cx, argc, vp,
                                       [](C& c, const cocos2d::Vec3& v) { c.shapeRotation = quaternionFromEuler(v); });
    }
    static bool shapeRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
        return Calls::get(cx, argc, vp, [](C& c) { return quaternionToEuler(c.shapeRotation); });
    }
    static bool setShapeScale(JSContext* cx, unsigned argc, JS::Value* vp) {
        return Calls::setVectorOrThree(cx, argc, vp, [](C& c, const cocos2d::Vec3& v) { c.shapeScale = v; });
    }
    static bool shapeScale(JSContext* cx, unsigned argc, JS::Value* vp) {
        return Calls::get(cx, argc, vp, [](C& c) { return c.shapeScale; });
    }

    // A "Mesh Model" object or a mesh's name. The body tests the kind before the
    // component, the sensor after it.
    template <bool KindFirst>
    static bool setMesh(JSContext* cx, unsigned argc, JS::Value* vp) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        constexpr const char* kKind = "expecting string or Mesh argument";
        if (args.length() != 1) return zqJsFail(cx, "expecting 1 arguments - name or object of the mesh");
        if (KindFirst && !args[0].isString() && !args[0].isObject()) return zqJsFail(cx, kKind);
        C* component = zqJsReceiver(cx, Calls::self(args));
        if (!component) return false;
        if (args[0].isString()) {
            component->setMeshByName(zqJsBytes(cx, args[0].toString()));
            return zqJsReturnTrue(args);
        }
        if (!args[0].isObject() || !zqJsIsInstance(&args[0].toObject(), ZQJsClassId::kMeshModel))
            return zqJsFail(cx, kKind);
        auto mesh = std::dynamic_pointer_cast<ZQModelMesh>(zqJsModelOf(&args[0].toObject()));
        if (!mesh) return zqJsFail(cx, kZQJsNullReference);
        component->mesh = mesh;
        return zqJsReturnTrue(args);
    }
    static bool mesh(JSContext* cx, unsigned argc, JS::Value* vp) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        C* component = Calls::checked(cx, args, 0, "expecting 0 arguments");
        if (!component) return false;
        if (!component->mesh) {
            args.rval().setNull();
            return true;
        }
        return zqJsReturnObject(args, zqJsNewModelWrapper(cx, ZQJsClassId::kMeshModel, component->mesh));
    }

    // A positive code: the asset model as a fresh wrapper (null when none is loaded);
    // otherwise the code's name.
    static bool affectedAsset(JSContext* cx, unsigned argc, JS::Value* vp) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        C* component = Calls::checked(cx, args, 0, "expecting 0 arguments");
        if (!component) return false;
        if (component->affectedAsset() <= 0) return zqJsReturnString(cx, args, component->affectedAssetName());
        const std::shared_ptr<ZQModel> asset = component->affectedAssetModel();
        if (!asset) {
            args.rval().setNull();
            return true;
        }
        return zqJsReturnObject(args, zqJsNewModelWrapper(cx, ZQJsClassId::kAssetModel, asset));
    }
};
