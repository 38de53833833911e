/*
 * Declares a health component's five attributes from one shared table, which the constructors use
 * either to create them or to point the typed fields at a copy's own.
 */
#include "schema/ZQModelComponentHealth.h"

const ZQAttributeTable& ZQModelComponentHealth::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeAnimation>("Taking Damage Anim.").bind(&ZQModelComponentHealth::m_takingDamageAnimation),
        zqattr::of<ZQAttributeSound>("Taking Damage Sound").bind(&ZQModelComponentHealth::m_takingDamageSound),
        zqattr::real("Death Delay").bind(&ZQModelComponentHealth::m_deathDelay),
        zqattr::real("Health", 1.0f).bind(&ZQModelComponentHealth::m_health),
        zqattr::real("Lives", 1.0f).bind(&ZQModelComponentHealth::m_lives),
    };
    return table;
}

ZQModelComponentHealth::ZQModelComponentHealth(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentHealth::ZQModelComponentHealth(const ZQModelComponentHealth& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
    // The running count is a plain field and no attribute, so the table does not carry it; without
    // this line a copy would start at 1.
    m_remainingLives = source.m_remainingLives;
}
