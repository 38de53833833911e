#pragma once

// The members of the script classes whose natives exist, for the class table. A class
// that gains natives adds its arrays here and names them in its table row.
#include "script/ZQJsEngine.h"

extern const JSFunctionSpec kZQJsComponentScriptMethods[];
bool zqJsComponentScriptConstructor(JSContext* cx, unsigned argc, JS::Value* vp);
// The "name" method that every component class shares.
bool zqJsComponentName(JSContext* cx, unsigned argc, JS::Value* vp);

extern const JSPropertySpec kZQJsMat4Properties[];
extern const JSFunctionSpec kZQJsMat4Methods[];
extern const JSFunctionSpec kZQJsMat4StaticMethods[];
bool zqJsMat4Constructor(JSContext* cx, unsigned argc, JS::Value* vp);

extern const JSPropertySpec kZQJsQuaternionProperties[];
extern const JSFunctionSpec kZQJsQuaternionMethods[];
extern const JSFunctionSpec kZQJsQuaternionStaticMethods[];
bool zqJsQuaternionConstructor(JSContext* cx, unsigned argc, JS::Value* vp);

extern const JSFunctionSpec kZQJsSystemStaticMethods[];
extern const JSFunctionSpec kZQJsInputStaticMethods[];
extern const JSFunctionSpec kZQJsAdsStaticMethods[];

extern const JSFunctionSpec kZQJsComponentMethods[];
extern const JSFunctionSpec kZQJsSceneMethods[];
extern const JSFunctionSpec kZQJsEntityMethods[];
extern const JSFunctionSpec kZQJsEntityModelMethods[];
extern const JSFunctionSpec kZQJsAssetModelMethods[];
extern const JSFunctionSpec kZQJsCameraMethods[];
extern const JSFunctionSpec kZQJsScenePathMethods[];
extern const JSFunctionSpec kZQJsLevelSectorMethods[];
extern const JSFunctionSpec kZQJsBackgroundMusicStaticMethods[];
// Natives that other entity classes bind too: "remove" (also "Linker", "Spot Light",
// "Point Light"), "isVisible" (also the lights) and "isRemoved" (true once the object
// names no entity).
bool zqJsEntityRemove(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsEntityIsVisible(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsEntityIsRemoved(JSContext* cx, unsigned argc, JS::Value* vp);
// The "name" of "Asset Model" and "Keyframe Animation Model".
bool zqJsModelName(JSContext* cx, unsigned argc, JS::Value* vp);
extern const JSFunctionSpec kZQJsUiMethods[];
extern const JSFunctionSpec kZQJsButtonMethods[];
extern const JSPropertySpec kZQJsButtonProperties[];
extern const JSFunctionSpec kZQJsImageMethods[];
extern const JSFunctionSpec kZQJsLabelMethods[];
extern const JSFunctionSpec kZQJsNodeMethods[];
extern const JSFunctionSpec kZQJsComponentLabelMethods[];
extern const JSFunctionSpec kZQJsComponentTrailMethods[];
extern const JSFunctionSpec kZQJsComponentSoundMethods[];
extern const JSFunctionSpec kZQJsBackgroundMusicStaticMethods[];
// Natives that several component classes bind: "isRemoved" (true once the object names no
// component), "globalDepth" and "setGlobalDepth".
bool zqJsComponentIsRemoved(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsComponentGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsComponentSetGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp);
extern const JSFunctionSpec kZQJsSunMethods[];
extern const JSFunctionSpec kZQJsSpotLightMethods[];
extern const JSFunctionSpec kZQJsPointLightMethods[];
extern const JSFunctionSpec kZQJsPhysicsWorldMethods[];
extern const JSFunctionSpec kZQJsComponentPhysics3DMethods[];
extern const JSFunctionSpec kZQJsComponentCollisionMethods[];
extern const JSFunctionSpec kZQJsLinkerMethods[];
extern const JSFunctionSpec kZQJsLinkerStaticMethods[];
extern const JSFunctionSpec kZQJsModel3DMethods[];
extern const JSFunctionSpec kZQJsAnimationComponentMethods[];
extern const JSFunctionSpec kZQJsAnimationMethods[];
bool zqJsAnimationConstructor(JSContext* cx, unsigned argc, JS::Value* vp);
extern const JSFunctionSpec kZQJsSubSceneMethods[];
extern const JSFunctionSpec kZQJsKeyframeAnimationMethods[];
extern const JSFunctionSpec kZQJsKeyframeAnimationModelMethods[];
