#pragma once

// Script functions that natives keep for a later call (purchase and ad completions).
// Heavy: for .cpp files only.
#include <memory>

#include "scene3d/ZQJsRoot.h"
#include "script/ZQJsEngine.h"

// A function held in a persistent root together with the global object it runs against,
// until released (or destroyed). Calls after the release, or after the host has ended,
// do nothing.
class ZQJsCallback {
public:
    // Null when the roots cannot be made.
    static std::shared_ptr<ZQJsCallback> create(JSContext* cx, JS::HandleObject function);

    ZQJsCallback(JSContext* cx, JS::HandleObject global, JS::HandleObject function);

    // Calls the function with `this` the global object; its result is ignored and an
    // error it raises is logged.
    void call(const JS::HandleValueArray& args);
    void release();

private:
    std::unique_ptr<ZQJsRoot<JSObject*>> m_global;
    std::unique_ptr<ZQJsRoot<JSObject*>> m_function;
};
