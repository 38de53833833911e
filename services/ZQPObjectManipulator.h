#pragma once

#include <memory>

#include "engine/2d/Node.h"

class ZQModelObjectManipulator;

// Base node of the controls that move the game field's controlled characters from input:
// the accelerometer control and the on-screen joystick. Holds the control's model, and
// whether its "Control Style" is "kControlStyleAbsolute" (the control sets positions
// rather than directions).
class ZQPObjectManipulator : public cocos2d::Node {
public:
    // Binds a model, or clears it with an empty one.
    virtual void setModel(std::shared_ptr<ZQModelObjectManipulator> model);
    // The model's "Sensitivity"; 0 without a model.
    virtual float sensitivity() const;
    // False without a model.
    bool isAbsolute() const { return m_absolute; }
    const std::shared_ptr<ZQModelObjectManipulator>& model() const { return m_model; }

protected:
    ZQPObjectManipulator() = default;

private:
    std::shared_ptr<ZQModelObjectManipulator> m_model;
    bool m_absolute = false;
};
