/*
 * Declares the natives that read, add, set, decrease and reset a scene's score counters. They
 * share the engine's native signature, so they can be listed in a method table: arguments and
 * receiver come in through vp, the answer goes back the same way, and false means that the call
 * failed.
 */
#pragma once

// The score counters of the script class "Scene": the points and coins of the scene's
// world and of the global entry. Heavy: include it only from .cpp files.
#include "script/ZQJsEngine.h"

bool zqJsSceneAddScorePoint(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneSetScorePoint(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneAddScoreCoin(JSContext* cx, unsigned argc, JS::Value* vp);
// Lowers only the running value, whereas the two decreases below lower the total and cap the
// running value by it.
bool zqJsSceneDecreaseCurrentPoints(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneDecreaseTotalPoints(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneDecreaseCoins(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneCurrentPoints(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneBestPoints(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneTotalPoints(JSContext* cx, unsigned argc, JS::Value* vp);
// The global getters work without a live scene; the world getters fail without one.
bool zqJsSceneCurrentGlobalPoints(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneBestGlobalPoints(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneTotalGlobalPoints(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneCurrentCoins(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneBestCoins(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneTotalCoins(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneCurrentGlobalCoins(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneBestGlobalCoins(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneTotalGlobalCoins(JSContext* cx, unsigned argc, JS::Value* vp);
// The resets accept an optional boolean that extends them to best and total.
bool zqJsSceneResetPoints(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneResetCoins(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneResetGlobalPoints(JSContext* cx, unsigned argc, JS::Value* vp);
bool zqJsSceneResetGlobalCoins(JSContext* cx, unsigned argc, JS::Value* vp);
