/*
 * Carries one accelerometer sample to listeners as an event; its ACCELERATION type selects who
 * receives it, and the event holds its own copy.
 */
#pragma once

#include "engine/base/Event.h"

namespace cocos2d {

// One accelerometer sample, in g.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), _acc(acc) {}
    const Acceleration& getAcceleration() const { return _acc; }

private:
    Acceleration _acc;
};

}  // namespace cocos2d
