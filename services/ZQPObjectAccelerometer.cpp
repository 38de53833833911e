/*
 * Receives acceleration samples from one engine listener and turns each into a call to one of the
 * character callbacks. The bound model selects the path: a move direction, a target position or a
 * tilt. The callbacks are kept apart from the instance, so they can be set before it exists and
 * outlast it.
 */
#include "services/ZQPObjectAccelerometer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/EventListenerAcceleration.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectAccelerometer.h"
#include "services/ZQHeldListener.h"

namespace {

ZQPObjectAccelerometer* g_accelerometer = nullptr;

ZQPObjectAccelerometer::Characters& controlledCharacters() {
    static ZQPObjectAccelerometer::Characters characters;
    return characters;
}

}  // namespace

void ZQPObjectAccelerometer::setCharacters(Characters characters) { controlledCharacters() = std::move(characters); }

ZQPObjectAccelerometer* ZQPObjectAccelerometer::getInstance() {
    if (!g_accelerometer) {
        auto* accelerometer = new ZQPObjectAccelerometer();
        accelerometer->init();
        // The callback captures the raw pointer, so the destructor has to release this listener
        // before the object goes.
        zqHoldListener(accelerometer->m_listener,
                       cocos2d::EventListenerAcceleration::create(
                           [accelerometer](cocos2d::Acceleration* sample, cocos2d::Event*) {
                               accelerometer->onAcceleration(*sample);
                           }),
                       1);
        g_accelerometer = accelerometer;
    }
    return g_accelerometer;
}

void ZQPObjectAccelerometer::destroyInstance() {
    // Only drops a reference. The destructor clears g_accelerometer, so the pointer stays valid
    // while another holder keeps the object alive.
    if (g_accelerometer) g_accelerometer->release();
}

ZQPObjectAccelerometer::~ZQPObjectAccelerometer() {
    zqReleaseListener(m_listener);
    if (g_accelerometer == this) g_accelerometer = nullptr;
}

void ZQPObjectAccelerometer::onAcceleration(const cocos2d::Acceleration& sample) {
    // Samples are ignored unless an accelerometer model is bound; this test is also what makes the
    // cast below valid.
    if (!model() || !model()->isKindOf(ZQModelObjectAccelerometer::staticClassId())) return;
    const auto& accelerometer = static_cast<const ZQModelObjectAccelerometer&>(*model());
    const Characters& characters = controlledCharacters();
    double x = sample.x;
    double y = sample.y;

    if (accelerometer.controlType() == "kControlTypeMove") {
        // Multiplying by 0 silences the inactive axis; any other setting leaves both axes in use.
        if (accelerometer.activeAxes() == "kActiveAxeX") y *= 0;
        else if (accelerometer.activeAxes() == "kActiveAxeY") x *= 0;
        double s = sensitivity();
        if (!isAbsolute()) {
            if (characters.setMoveDirection)
                characters.setMoveDirection(cocos2d::Vec2(static_cast<float>(x * s), static_cast<float>(y * s)));
            return;
        }
        // A sample of 0 means the centre of the design area. With a width of 480, x 0.5 and
        // sensitivity 1, the target x is 240 * 0.5 + 240 = 360. Nothing clamps the result, so x *
        // s beyond 1 or -1 lands outside the area.
        const cocos2d::Size& design = ZQModelGeneralSettings::getInstance()->designSize();
        double halfWidth = design.width * 0.5;
        double halfHeight = design.height * 0.5;
        if (characters.setTargetPosition)
            characters.setTargetPosition(cocos2d::Vec2(static_cast<float>(halfWidth * x * s + halfWidth),
                                                       static_cast<float>(halfHeight * y * s + halfHeight)));
        return;
    }

    // Every control type other than move ends up here, and it acts only in landscape.
    if (ZQModelGeneralSettings::getInstance()->orientation() != ZQBaseModelGeneralSettings::Orientation::kLandscape)
        return;
    // Full tilt is reached at half a unit: x of 0.3 or -0.3 gives 0.6, and 0.5 or more in either
    // direction gives 1.
    float tilt = static_cast<float>(std::clamp(std::fabs(x) * 2.0, 0.0, 1.0));
    if (characters.setTilt) {
        // The amount has lost its sign, so the flags carry the direction. An x of exactly 0 takes
        // the left branch with a tilt of 0.
        if (x > 0) characters.setTilt(tilt, kTurnFlagRight, kTurnFlagLeft);
        else characters.setTilt(tilt, kTurnFlagLeft, kTurnFlagRight);
    }
}
