#pragma once

#include <vector>

#include "engine/base/EventListener.h"
#include "engine/base/Ref.h"

namespace cocos2d {

class Event;
class EventTouch;
class Node;

// Delivers events to listeners in priority order: fixed priorities below 0 (ascending),
// then scene-graph listeners (the node drawn last, i.e. in front, first), then fixed
// priorities of 0 and above (ascending). Listeners are retained while registered.
// Adding or removing listeners from inside a callback is safe: removals take effect at
// once, additions with the next event.
class EventDispatcher : public Ref {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);

private:
    static EventListener::Type listenerTypeFor(const Event* event);
    // Live listeners of one type, in delivery order, each retained.
    std::vector<EventListener*> orderedListeners(EventListener::Type type);
    bool isLive(const EventListener* listener) const;
    void dispatchTouchEvent(EventTouch* event, const std::vector<EventListener*>& listeners);
    void addListener(EventListener* listener);
    void unregister(EventListener* listener);
    void collectGarbage();

    std::vector<EventListener*> _listeners;
    std::vector<EventListener*> _pending;
    int _dispatching = 0;
    bool _enabled = true;
};

}  // namespace cocos2d
