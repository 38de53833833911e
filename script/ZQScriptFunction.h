#pragma once

#include <cstddef>
#include <cstdint>

// The functions of a component's script that the player calls, each by its name (init,
// update, signal...). A component calls some of them every frame: the host makes each
// name's key in the engine once, rather than from the text on every call.
enum class ZQScriptFunction : uint8_t {
    kInit,
    kStart,
    kUpdate,
    kScreenResize,
    kOnRemove,
    kSignal,
    kRequested,
    kTouchBegan,
    kTouchMove,
    kTouchEnded,
};
constexpr size_t kZQScriptFunctionCount = 10;

// The name the script gives the function.
const char* zqScriptFunctionName(ZQScriptFunction function);
