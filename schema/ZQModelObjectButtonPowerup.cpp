/*
 * Implements a powerup button on top of the plain button: the inherited action attribute, under a
 * new name, becomes the choice of powerup, and a table adds settings for layering, the label and
 * refilling. The two constructors work as a pair: a new button renames and declares, and a copy
 * looks up and binds by the same names. The accessors then read the bound attributes directly.
 */
#include "schema/ZQModelObjectButtonPowerup.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQReadInteger.h"

namespace {

// Shared by both constructors, because a copy finds the attribute only by the name that a new
// button gave it.
constexpr const char* kPowerupSelectionName = "Powerup Selection";
constexpr const char* kAboveCharacter = "kAboveCharacter";

}  // namespace

const ZQAttributeTable& ZQBaseModelObjectButtonPowerup::attributeTable() {
    using C = ZQBaseModelObjectButtonPowerup;
    // Built once, at the first call, and shared by the buttons of this class. A number after a
    // name is the starting value: a new button has a "Max Refill" of 3 and a "Label Scale" of 0.5.
    static const ZQAttributeTable table = {
        zqattr::boolean("Force Action on Press").bind(&C::m_forceActionOnPress),
        zqattr::option("Layering").bind(&C::m_layering),
        zqattr::real("Visibility Threshold").bind(&C::m_visibilityThreshold),
        zqattr::point("Label Offset").bind(&C::m_labelOffset),
        zqattr::real("Label Scale", 0.5f).bind(&C::m_labelScale),
        zqattr::real("Label Vertical Spacing", 100.0f).bind(&C::m_labelVerticalSpacing),
        zqattr::boolean("Unlimited Use").bind(&C::m_unlimitedUse),
        zqattr::real("Max Refill", 3.0f).bind(&C::m_maxRefill),
        zqattr::real("Refill Timeout").bind(&C::m_refillTimeout),
        zqattr::boolean("Refill At Start").bind(&C::m_refillAtStart),
    };
    return table;
}

ZQBaseModelObjectButtonPowerup::ZQBaseModelObjectButtonPowerup(const std::string& name) : ZQModelObjectButton(name) {
    m_action->setName(kPowerupSelectionName, true);
    declareAttributes(this, attributeTable());
}

ZQBaseModelObjectButtonPowerup::ZQBaseModelObjectButtonPowerup(const ZQBaseModelObjectButtonPowerup& source)
    : ZQModelObjectButton(source) {
    // Looked up again after the base copy, since the attribute no longer carries its plain-button
    // name.
    m_action = exactAttribute<ZQAttributeStringList>(kPowerupSelectionName);
    bindAttributes(this, attributeTable());
}

// The selection is stored as text, so "42" gives the id 42.
int ZQBaseModelObjectButtonPowerup::powerupSelectionIndex() const { return zqReadInteger(action()); }
bool ZQBaseModelObjectButtonPowerup::forceActionOnPress() const { return m_forceActionOnPress->value(); }
bool ZQBaseModelObjectButtonPowerup::isAboveCharacter() const { return m_layering->value() == kAboveCharacter; }
float ZQBaseModelObjectButtonPowerup::visibilityThreshold() const { return m_visibilityThreshold->value(); }
const cocos2d::Vec2& ZQBaseModelObjectButtonPowerup::labelOffset() const { return m_labelOffset->value(); }
float ZQBaseModelObjectButtonPowerup::labelScale() const { return m_labelScale->value(); }
float ZQBaseModelObjectButtonPowerup::labelVerticalSpacing() const { return m_labelVerticalSpacing->value(); }
bool ZQBaseModelObjectButtonPowerup::unlimitedUse() const { return m_unlimitedUse->value(); }
float ZQBaseModelObjectButtonPowerup::maxRefill() const { return m_maxRefill->value(); }
float ZQBaseModelObjectButtonPowerup::refillTimeout() const { return m_refillTimeout->value(); }
bool ZQBaseModelObjectButtonPowerup::refillAtStart() const { return m_refillAtStart->value(); }
