#pragma once

#include <functional>

#include <js/TypeDecls.h>

// What the script API asks of the screens above it, installed by the shell at launch:
// the script objects of the screen runner's current 3D scene and UI screen. Unset hooks
// answer null (no such screen).
struct ZQScriptHooks {
    std::function<JSObject*()> runningSceneObject;
    std::function<JSObject*()> runningUiObject;

    static void set(ZQScriptHooks hooks);
    static const ZQScriptHooks& get();
};
