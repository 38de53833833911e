/*
 * Builds the sixteen movement attributes of a character from one table and ties five of them to
 * fields for the accessors of the class. The other eleven have no field or accessor in this class.
 * A new object declares the attributes; a copy only ties its fields again.
 */
#include "schema/ZQModelComponentCharacterGameplaySettings.h"

const ZQAttributeTable& ZQBaseModelComponentCharacterGameplaySettings::attributeTable() {
    // Built once, on the first call, and then shared; bind takes pointers to members, so the table
    // holds nothing of any one object.
    static const ZQAttributeTable table = {
        zqattr::point("Max Speed", 27.0f, 0.0f).bind(&ZQBaseModelComponentCharacterGameplaySettings::m_maxSpeed),
        zqattr::point("Bounce Force", 0.0f, 50.0f),
        zqattr::point("Jump Force").bind(&ZQBaseModelComponentCharacterGameplaySettings::m_jumpForce),
        zqattr::real("Jump Timeout", 0.25f),
        zqattr::real("Jump Counter"),
        zqattr::real("Ground Threshold", 0.01f).bind(&ZQBaseModelComponentCharacterGameplaySettings::m_groundThreshold),
        zqattr::boolean("Jump From Ground").bind(&ZQBaseModelComponentCharacterGameplaySettings::m_jumpFromGround),
        zqattr::real("Left Lean Force").bind(&ZQBaseModelComponentCharacterGameplaySettings::m_leftLeanForce),
        zqattr::real("Right Lean Force"),
        zqattr::real("Platform Friction"),
        zqattr::real("Rotation Drag", 1.0f),
        zqattr::point("Air Drag", 1.0f, 1.0f),
        zqattr::boolean("Direct Movement"),
        zqattr::boolean("Forced Movement", true),
        zqattr::boolean("Fixed Rotation"),
        zqattr::boolean("Image Direction"),
    };
    return table;
}

ZQBaseModelComponentCharacterGameplaySettings::ZQBaseModelComponentCharacterGameplaySettings(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelComponentCharacterGameplaySettings::ZQBaseModelComponentCharacterGameplaySettings(const ZQBaseModelComponentCharacterGameplaySettings& source) : ZQModelComponent(source) {
    // Needed because the fields start null in a copy: the initialiser list above names only the
    // base.
    bindAttributes(this, attributeTable());
}
