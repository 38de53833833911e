/*
 * Builds autoreleased acceleration listeners around one callback, which onEvent calls with the
 * sample taken from the event.
 */
#include "engine/base/EventListenerAcceleration.h"

namespace cocos2d {

EventListenerAcceleration* EventListenerAcceleration::create(
    const std::function<void(Acceleration*, Event*)>& callback) {
    auto* listener = new EventListenerAcceleration();
    listener->init(callback);
    listener->autorelease();
    return listener;
}

bool EventListenerAcceleration::init(const std::function<void(Acceleration*, Event*)>& callback) {
    onAccelerationEvent = callback;
    return true;
}

void EventListenerAcceleration::onEvent(Event* event) {
    if (!onAccelerationEvent) return;
    // A local copy: the pointer the callback gets is valid only during the call.
    Acceleration sample = static_cast<EventAcceleration*>(event)->getAcceleration();
    onAccelerationEvent(&sample, event);
}

}  // namespace cocos2d
