#pragma once

#include <functional>

#include <js/TypeDecls.h>

// What the script API asks of the screens above it, installed by the shell at launch:
// the script objects of the screen runner's current 3D scene and UI screen. Unset hooks
// answer null (no such screen).
struct ZQScriptHooks {
    std::function<JSObject*()> runningSceneObject;
    std::function<JSObject*()> runningUiObject;
    // Whether the player has been asked to close (a signal, the window's close): a script
    // that runs on then is stopped, so that the main loop can save and end.
    std::function<bool()> closeRequested;

    static void set(ZQScriptHooks hooks);
    static const ZQScriptHooks& get();
};
