/*
 * Extends the shared entity light with an ambient colour and two shadow settings, and renames the
 * inherited colour.
 */
#include "schema/ZQModelLightSun.h"

const ZQAttributeTable& ZQModelLightSun::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::color("Ambient Color").bind(&ZQModelLightSun::m_ambientColor),
        zqattr::real("Shadow Distance", 2500.0f).bind(&ZQModelLightSun::m_shadowDistance),
        zqattr::real("Shadow Intensity", 0.65f).limits(0, 3).bind(&ZQModelLightSun::m_shadowIntensity),
    };
    return table;
}

ZQModelLightSun::ZQModelLightSun(const std::string& name) : ZQBaseModelEntityLight(name) {
    declareAttributes(this, attributeTable());
    m_color->setName("Light Color", true);
}

ZQModelLightSun::ZQModelLightSun(const ZQModelLightSun& source) : ZQBaseModelEntityLight(source) {
    bindAttributes(this, attributeTable());
    // The copied colour already bears its new name, so the inherited pointer is set again by
    // looking up "Light Color" and not "Color".
    m_color = exactAttribute<ZQAttributeColor>("Light Color");
}
