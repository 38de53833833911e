#pragma once

#include "engine/base/Ref.h"

namespace cocos2d {

class Node;

// Something the event dispatcher hands to listeners.
class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, MOUSE };

    Type getType() const { return _type; }
    // A listener may end the delivery of this event to the listeners after it.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the scene-graph listener being called, else null.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

protected:
    explicit Event(Type type) : _type(type) {}

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace cocos2d
