/*
 * Declares the single switch of the post-effect chain, which starts as true. Both constructors
 * must set m_enabled, by declaring or by binding, before startsEnabled() reads through it.
 */
#include "schema/ZQModelComponentPostEffects.h"

const ZQAttributeTable& ZQModelComponentPostEffects::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Enabled", true).input().bind(&ZQModelComponentPostEffects::m_enabled),
    };
    return table;
}

ZQModelComponentPostEffects::ZQModelComponentPostEffects(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentPostEffects::ZQModelComponentPostEffects(const ZQModelComponentPostEffects& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
