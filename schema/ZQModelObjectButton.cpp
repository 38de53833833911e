/*
 * Keeps a button's settings and decides whether the button is shown and whether its animation
 * curve presses it. After loading, resetIntervalCountdown() sets the counter; each build then
 * calls countDownInterval() before isShownForInterval() is asked, and markIntervalPressed() hides
 * the button until the next count. The port is made with the button and renamed after its
 * attributes are read.
 */
#include "schema/ZQModelObjectButton.h"

#include <climits>

#include "model/ZQAttribute.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeKey.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelPort.h"
#include "common/ZQTruncateToInt.h"

namespace {

constexpr float kButtonTouchEmulationThreshold = 0.5f;

}  // namespace

const ZQAttributeTable& ZQBaseModelObjectButton::attributeTable() {
    using C = ZQBaseModelObjectButton;
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeSprite>("Image Selected").bind(&C::m_imageSelected),
        zqattr::option("Action").bind(&C::m_action),
        zqattr::real("Interval").min(0).bind(&C::m_interval),
        zqattr::boolean("Hide For Interval").bind(&C::m_hideForInterval),
        zqattr::option("Back To"),
        zqattr::option("Back To World"),
        zqattr::of<ZQAttributeSound>("Click Sound").bind(&C::m_clickSound),
        zqattr::of<ZQAttributeSound>("Release Sound").bind(&C::m_releaseSound),
        zqattr::boolean("Block Touch", true).bind(&C::m_blockTouch),
        zqattr::key("Keyboard Key").bind(&C::m_keyboardKey),
        zqattr::real("Touch Emulation").limits(-1, 1).bind(&C::m_touchEmulation),
    };
    return table;
}

ZQBaseModelObjectButton::ZQBaseModelObjectButton(const std::string& name) : ZQModelObjectImage(name) {
    declareAttributes(this, attributeTable());
    m_port = zqport::create(this, name);
}

// The countdown and the pressed flag are not copied; they start at 0 and false.
ZQBaseModelObjectButton::ZQBaseModelObjectButton(const ZQBaseModelObjectButton& source)
    : ZQModelObjectImage(source), m_port(zqport::inCopy(*this, source, source.m_port)) {
    bindAttributes(this, attributeTable());
}

std::shared_ptr<ZQModelSpriteContainer> ZQBaseModelObjectButton::imageSelected() const {
    return m_imageSelected->value();
}
const std::string& ZQBaseModelObjectButton::action() const { return m_action->value(); }
float ZQBaseModelObjectButton::interval() const { return m_interval->value(); }
std::shared_ptr<ZQModelSound> ZQBaseModelObjectButton::clickSound() const { return m_clickSound->value(); }
std::shared_ptr<ZQModelSound> ZQBaseModelObjectButton::releaseSound() const { return m_releaseSound->value(); }
bool ZQBaseModelObjectButton::blockTouch() const { return m_blockTouch->value(); }
int ZQBaseModelObjectButton::keyboardKey() const { return m_keyboardKey->value(); }

int ZQBaseModelObjectButton::intervalCount() const { return zqTruncateToInt(m_interval->value()); }

void ZQBaseModelObjectButton::resetIntervalCountdown() {
    m_intervalCountdown = intervalCount();
    m_pressedInInterval = false;
}

void ZQBaseModelObjectButton::countDownInterval() {
    // Stops at INT_MIN, since going below it would overflow a signed int.
    if (m_intervalCountdown > INT_MIN) --m_intervalCountdown;
    m_pressedInInterval = false;
}

void ZQBaseModelObjectButton::markIntervalPressed() { m_pressedInInterval = true; }

// With "Interval" 2 the counter starts at 2 and reads 1, 0, -1 at the first three builds: shown,
// shown, hidden, or the reverse with "Hide For Interval". A press is tested first and so overrides
// both. An interval such as 0.9 truncates to 0 and sets no limit.
bool ZQBaseModelObjectButton::isShownForInterval() const {
    if (m_pressedInInterval) return false;
    if (intervalCount() <= 0) return true;
    if (m_hideForInterval->value()) return m_intervalCountdown < 0;
    return m_intervalCountdown >= 0;
}

// A value of 0.25 with a curve offset of 0.25 reaches 0.5 and counts as pressed.
bool ZQBaseModelObjectButton::isTouchEmulatedAt(float time, int animationId) const {
    return m_touchEmulation->value() + m_touchEmulation->animationOffset(time, animationId) >= kButtonTouchEmulationThreshold;
}

void ZQBaseModelObjectButton::unpackAttributes(ZQPackContext& context) {
    ZQModelObjectImage::unpackAttributes(context);
    // Must follow the base call, so that the port takes the name just read.
    zqport::nameAfterModel(*this, m_port);
}
