#pragma once

#include <memory>

#include "engine/math/Vec2.h"
#include "services/ZQPObjectManipulator.h"
#include "services/ZQPObjectTouchHandler.h"

// The on-screen joystick: an invisible touch area (100 by 100 units at the model's scale)
// that turns finger movement into movement of the controlled characters. In the absolute
// style each move of the finger moves the characters by as much (times "Sensitivity");
// otherwise the offset from where the touch began becomes their direction. The model's
// rotation turns both; lifting the finger stops the characters.
class ZQPObjectButtonJoystick : public ZQPObjectManipulator, public ZQPObjectTouchHandler {
public:
    static ZQPObjectButtonJoystick* create(const std::shared_ptr<ZQModelObjectManipulator>& model);

    void setModel(std::shared_ptr<ZQModelObjectManipulator> model) override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

private:
    ZQPObjectButtonJoystick() = default;
    // The view-space offset (y up) turned by the model's rotation.
    cocos2d::Vec2 turned(const cocos2d::Vec2& viewOffset) const;

    cocos2d::Vec2 m_touchStart;
};
