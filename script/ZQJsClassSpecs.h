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
