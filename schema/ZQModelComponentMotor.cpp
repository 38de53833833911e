/*
 * Declares a motor's velocities, multipliers and trigger, of which only "Affected asset" is bound
 * to a field, and reads that one as a number.
 */
#include "schema/ZQModelComponentMotor.h"

#include "schema/ZQReadInteger.h"

const ZQAttributeTable& ZQBaseModelComponentMotor::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::point("Linear Velocity"),
        zqattr::real("Angular Velocity"),
        zqattr::option("Event"),
        zqattr::point("Linear Multiplier", 1.0f, 1.0f),
        zqattr::real("Angular Multiplier", 1.0f),
        zqattr::option("Affected asset").bind(&ZQBaseModelComponentMotor::m_affectedAsset),
    };
    return table;
}

ZQBaseModelComponentMotor::ZQBaseModelComponentMotor(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelComponentMotor::ZQBaseModelComponentMotor(const ZQBaseModelComponentMotor& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}

// Text "7" gives 7; text without a number gives 0, which a caller cannot tell from a stored "0".
int ZQBaseModelComponentMotor::affectedAsset() const { return zqReadInteger(m_affectedAsset->value()); }
