/*
 * Declares the damage and its delay as float attributes and binds both, since the class reads and
 * writes them through its fields.
 */
#include "schema/ZQModelComponentDamage.h"

const ZQAttributeTable& ZQModelComponentDamage::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::real("Damage", 1.0f).bind(&ZQModelComponentDamage::m_damage),
        zqattr::real("Damage delay").bind(&ZQModelComponentDamage::m_damageDelay),
    };
    return table;
}

ZQModelComponentDamage::ZQModelComponentDamage(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentDamage::ZQModelComponentDamage(const ZQModelComponentDamage& source) : ZQModelComponent(source) {
    // The getters and setters of a copy would otherwise go through null pointers.
    bindAttributes(this, attributeTable());
}
