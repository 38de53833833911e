#pragma once

#include "engine/base/Event.h"
#include "engine/base/Ref.h"

namespace cocos2d {

class EventDispatcher;
class Node;

// Receives events of one kind from the event dispatcher. Registered either with a fixed
// priority (lower first; negative before the scene graph, the rest after it) or with the
// scene-graph priority of a node (the node drawn in front first; live only while the node
// is in the running scene and not paused).
class EventListener : public Ref {
public:
    enum class Type { UNKNOWN, TOUCH_ONE_BY_ONE, KEYBOARD, MOUSE, ACCELERATION };

    Type getType() const { return _type; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _registered; }
    // Whether the listener has the callbacks it needs to be useful.
    virtual bool checkAvailable() const = 0;
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Type type) : _type(type) {}
    // Hands a non-touch event to the callbacks.
    virtual void onEvent(Event* event) = 0;

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    int _fixedPriority = 0;
    Node* _node = nullptr;
};

}  // namespace cocos2d
