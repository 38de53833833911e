#pragma once

#include <functional>
#include <memory>

class ZQComponent;
class ZQModel;
class ZQPObject;

// How 2D objects reach their behaviours, the runtime components built from the component
// models of their asset. The components live beside the 2D runtime and install these
// calls when they are there; while nothing is installed, no component is ever made (the
// factory's answer for a model it does not know), so every behaviour list stays empty and
// the other calls are never reached. Process-wide; main thread only.
struct ZQPBehaviourHooks {
    // A new component for the model with its owner set, owned by the caller; null when
    // the model makes none.
    std::function<ZQComponent*(const std::shared_ptr<ZQModel>& model, ZQPObject* owner)> create;
    // Deletes a component the caller owns.
    std::function<void(ZQComponent*)> destroy;
    std::function<void(ZQComponent*, float dt)> update;
    std::function<void(ZQComponent*)> reset;
    std::function<void(ZQComponent*)> ownerStateChanged;
    std::function<bool(const ZQComponent*)> isEnabled;
    // A move behaviour takes the value through its own enabling rule (with `copied` set when
    // the state is copied to a spawned object); other behaviours store it.
    std::function<void(ZQComponent*, bool enabled, bool copied)> setEnabled;
    // Health behaviours: whether the component is one, and taking damage.
    std::function<bool(const ZQComponent*)> isHealth;
    std::function<void(ZQComponent*, int amount, float delay)> damage;

    static const ZQPBehaviourHooks& get();
    static void set(ZQPBehaviourHooks hooks);
};
