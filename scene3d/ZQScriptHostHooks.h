#pragma once

#include <js/TypeDecls.h>

#include "scene3d/ZQJsClassId.h"

class ZQBaseAttribute;
class ZQComponent;

// What the runtime objects below the script host (entities, the 3D scene, its physics
// world, components) ask of it: its context, and how the script object that stands for
// one of them is made and let go of. The script library installs them as a program loads,
// before main runs, so every program that links the host has them before its first
// object; in a program without the host every answer is "no host" and script objects stay
// empty. Process-wide; main thread only.
struct ZQScriptHostHooks {
    // The context of the running host; with `start`, the host is started first when none
    // runs. Null when no host runs or the one running could not start.
    JSContext* (*context)(bool start) = nullptr;
    // A new object of the script class whose private pointer is `owner`; null, with no
    // exception left pending, when none can be made.
    JSObject* (*newObject)(JSContext* cx, ZQJsClassId scriptClass, void* owner) = nullptr;
    // Clears the private pointer of an object its owner lets go of.
    void (*clearOwner)(JSObject* object) = nullptr;
    // Hands a raw script value that reached a component's input to the typed input its
    // kind names (a boolean, a number, a string, a vector, a model reference); drops a
    // value that reads as none of them.
    void (*sortValue)(ZQComponent* receiver, ZQComponent* sender, ZQBaseAttribute* port, JS::HandleValue value) =
        nullptr;

    static void set(const ZQScriptHostHooks& hooks);
    static const ZQScriptHostHooks& get();

    JSContext* runningContext() const { return context ? context(false) : nullptr; }
    JSContext* startedContext() const { return context ? context(true) : nullptr; }
};
