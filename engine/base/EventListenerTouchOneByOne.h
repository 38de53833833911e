#pragma once

#include <functional>
#include <vector>

#include "engine/base/EventListener.h"

namespace cocos2d {

class Touch;

// Touches one at a time. A touch goes to onTouchBegan of each listener in priority order;
// returning true claims it, and only claiming listeners hear its moves and its end. A
// swallowing listener that claims a touch keeps it from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    void onEvent(Event*) override {}

private:
    friend class EventDispatcher;
    bool _swallowTouches = false;
    std::vector<Touch*> _claimedTouches;
};

}  // namespace cocos2d
