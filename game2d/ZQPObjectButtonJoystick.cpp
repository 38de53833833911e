/*
 * Turns a finger's drag into calls on the shared input controller. A touch that begins inside the
 * area fixes the start point; each move then sends either a step since the previous move or a
 * direction measured from that start, and the end of the touch sends a zero direction. Scale and
 * rotation are read from the model during touches, while its position is applied once, when the
 * model is set.
 */
#include "game2d/ZQPObjectButtonJoystick.h"

#include <utility>

#include "engine/2d/Menu.h"
#include "engine/base/Touch.h"
#include "game2d/ZQPInputController.h"
#include "schema/ZQModelObjectManipulator.h"

namespace {

constexpr float kJoystickAreaUnits = 100.0f;
constexpr int kJoystickTouchPriority = 1;
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

ZQPObjectButtonJoystick* ZQPObjectButtonJoystick::create(const std::shared_ptr<ZQModelObjectManipulator>& model) {
    auto* joystick = new ZQPObjectButtonJoystick();
    joystick->setTouchEnabled(kJoystickTouchPriority);
    joystick->setModel(model);
    joystick->autorelease();
    return joystick;
}

void ZQPObjectButtonJoystick::setModel(std::shared_ptr<ZQModelObjectManipulator> model) {
    ZQPObjectManipulator::setModel(model);
    if (model) setPosition(model->positionAt(0.0f, 0));
}

cocos2d::Vec2 ZQPObjectButtonJoystick::turned(const cocos2d::Vec2& viewOffset) const {
    const float degrees = model() ? model()->rotationAt(0.0f, 0) : 0.0f;
    // View coordinates grow downward, so y is negated before the turn: a finger moved 50 units up
    // gives (0, 50).
    return cocos2d::Vec2(viewOffset.x, -viewOffset.y).rotateByAngle(cocos2d::Vec2::ZERO, degrees * kRadiansPerDegree);
}

bool ZQPObjectButtonJoystick::onTouchBegan(cocos2d::Touch* touch, cocos2d::Event*) {
    if (!model()) return false;
    const cocos2d::Vec2 scale = model()->scaleAt(0.0f, 0);
    const cocos2d::Size size(kJoystickAreaUnits * scale.x, kJoystickAreaUnits * scale.y);
    // Centred on the node's origin: a scale of (2, 1) gives an area 200 by 100, with x from -100
    // to 100.
    const cocos2d::Rect area(-size.width * 0.5f, -size.height * 0.5f, size.width, size.height);
    if (!area.containsPoint(convertToNodeSpace(cocos2d::touchInWorld(this, touch)))) return false;
    m_touchStart = touch->getLocationInView();
    return true;
}

void ZQPObjectButtonJoystick::onTouchMoved(cocos2d::Touch* touch, cocos2d::Event*) {
    ZQPInputController* input = ZQPInputController::getInstance();
    const float s = sensitivity();
    if (isAbsolute()) {
        const cocos2d::Vec2 d = turned(touch->getLocationInView() - touch->getPreviousLocationInView());
        input->moveCharactersBy(s * d.x * 0.1f, s * d.y * 0.1f);
    } else {
        // At sensitivity 1, a drag of 50 units to the right gives the direction (0.5, 0). The
        // distance is measured from the start, so a finger held away from it keeps its direction.
        input->applyDirection(turned(touch->getLocationInView() - m_touchStart) * (s * 0.01f));
    }
}

void ZQPObjectButtonJoystick::onTouchEnded(cocos2d::Touch*, cocos2d::Event*) {
    ZQPInputController::getInstance()->applyDirection(cocos2d::Vec2::ZERO);
}
