/*
 * Describes changes meant for another object without applying them. Each modifier may be left
 * empty, which is kept apart from the value 0. The query methods report which parts are filled in,
 * axis by axis for the point modifiers, and affectedAssetId() gives the target.
 */
#include "schema/ZQModelObjectLogic.h"

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQBoxPolygon.h"
#include "schema/ZQReadInteger.h"

namespace {

// Read for both the outline and the content size, which keeps the two equal.
const cocos2d::Size kLogicBoxSize(60.0f, 60.0f);

}  // namespace

const ZQAttributeTable& ZQBaseModelObjectLogic::attributeTable() {
    using C = ZQBaseModelObjectLogic;
    // The queries below depend on emptyAllowed(true): a rotation of 0 is a modifier that is set,
    // an empty rotation is none.
    static const ZQAttributeTable table = {
        zqattr::point("Position Modifier").emptyAllowed(true).bind(&C::m_positionModifier),
        zqattr::real("Rotation Modifier").emptyAllowed(true).bind(&C::m_rotationModifier),
        zqattr::point("Scale Modifier").emptyAllowed(true).bind(&C::m_scaleModifier),
        zqattr::point("Linear Velocity Modifier").emptyAllowed(true).bind(&C::m_linearVelocityModifier),
        zqattr::real("Angular Velocity Modifier").emptyAllowed(true).bind(&C::m_angularVelocityModifier),
        zqattr::option("Affected asset").bind(&C::m_affectedAsset),
        zqattr::option("Affect operation"),
    };
    return table;
}

ZQBaseModelObjectLogic::ZQBaseModelObjectLogic(const std::string& name)
    : ZQModelObjectAsset(name), m_polygon(zqMakeBoxPolygon(kLogicBoxSize)) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelObjectLogic::ZQBaseModelObjectLogic(const ZQBaseModelObjectLogic& source)
    : ZQModelObjectAsset(source), m_polygon(zqMakeBoxPolygon(kLogicBoxSize)) {
    // Without this call the copy's members would stay nullptr, and the modifier queries
    // dereference them untested.
    bindAttributes(this, attributeTable());
}

// "7" gives 7; text without a leading number gives 0.
int ZQBaseModelObjectLogic::affectedAssetId() const { return zqReadInteger(m_affectedAsset->value()); }
// With X at 0 and Y empty, this is true and the Y query false, so one axis can be modified and the
// other left out.
bool ZQBaseModelObjectLogic::hasPositionModifierX() const { return !m_positionModifier->isXEmpty(); }
bool ZQBaseModelObjectLogic::hasPositionModifierY() const { return !m_positionModifier->isYEmpty(); }
bool ZQBaseModelObjectLogic::hasRotationModifier() const { return !m_rotationModifier->isEmpty(); }
bool ZQBaseModelObjectLogic::hasScaleModifierX() const { return !m_scaleModifier->isXEmpty(); }
bool ZQBaseModelObjectLogic::hasScaleModifierY() const { return !m_scaleModifier->isYEmpty(); }
bool ZQBaseModelObjectLogic::hasLinearVelocityModifierX() const { return !m_linearVelocityModifier->isXEmpty(); }
bool ZQBaseModelObjectLogic::hasLinearVelocityModifierY() const { return !m_linearVelocityModifier->isYEmpty(); }
bool ZQBaseModelObjectLogic::hasLinearVelocityModifier() const {
    // One filled axis is enough for true, so a caller still has to ask for each axis before using
    // its component.
    return hasLinearVelocityModifierX() || hasLinearVelocityModifierY();
}
bool ZQBaseModelObjectLogic::hasAngularVelocityModifier() const { return !m_angularVelocityModifier->isEmpty(); }

cocos2d::Size ZQBaseModelObjectLogic::contentSize(float /*time*/) const { return kLogicBoxSize; }
