#pragma once

#include <functional>

#include "engine/base/EventAcceleration.h"
#include "engine/base/EventListener.h"

namespace cocos2d {

// Accelerometer samples. May be derived from: a derived object calls init with its callback.
class EventListenerAcceleration : public EventListener {
public:
    static EventListenerAcceleration* create(const std::function<void(Acceleration*, Event*)>& callback);

    bool checkAvailable() const override { return static_cast<bool>(onAccelerationEvent); }

    std::function<void(Acceleration*, Event*)> onAccelerationEvent;

protected:
    EventListenerAcceleration() : EventListener(Type::ACCELERATION) {}
    bool init(const std::function<void(Acceleration*, Event*)>& callback);
    void onEvent(Event* event) override;
};

}  // namespace cocos2d
