#pragma once

#include <functional>

#include "engine/math/Vec2.h"
#include "services/ZQPObjectManipulator.h"

namespace cocos2d {
struct Acceleration;
class EventListenerAcceleration;
}  // namespace cocos2d

// Turns the device's acceleration samples into movement of the game field's controlled
// characters, as the accelerometer object of the current screen says ("Control Type",
// "Control Style", "Active Axes", "Sensitivity"): a move direction, a target position on
// the design area, or turning by tilt. One for the process; screens bind their
// accelerometer object's model and clear it again. Without a sensor the engine delivers
// no samples and nothing happens. Main thread only.
class ZQPObjectAccelerometer : public ZQPObjectManipulator {
public:
    // Turn flags of a controlled character: while one is set the character turns one way
    // or the other, scaled by its tilt amount.
    static constexpr int kTurnFlagLeft = 4;
    static constexpr int kTurnFlagRight = 8;

    // How the control reaches the controlled characters; the game field sets these. Every
    // character gets the same value; unset ones reach no one.
    struct Characters {
        // The input controller's move direction: each character that is not dying keeps its
        // speed and takes the direction.
        std::function<void(const cocos2d::Vec2& direction)> setMoveDirection;
        // Each character's target position, in design units.
        std::function<void(const cocos2d::Vec2& target)> setTargetPosition;
        // Each character's tilt amount (0 to 1), with one turn flag set and the other cleared.
        std::function<void(float tilt, int setFlag, int clearedFlag)> setTilt;
    };
    static void setCharacters(Characters characters);

    // Made on first call, listening for samples with fixed priority 1.
    static ZQPObjectAccelerometer* getInstance();
    static void destroyInstance();

    void onAcceleration(const cocos2d::Acceleration& sample);

private:
    ZQPObjectAccelerometer() = default;
    ~ZQPObjectAccelerometer() override;

    cocos2d::EventListenerAcceleration* m_listener = nullptr;   // retained
};
