/*
 * Adds a light's range, 10 by default and declared with a minimum of 0; a new light declares the
 * table's attributes, while a copy binds its own pointer instead.
 */
#include "schema/ZQModelEntityPointLight.h"

const ZQAttributeTable& ZQModelEntityPointLight::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::real("Range", 10.0f).min(0).bind(&ZQModelEntityPointLight::m_range),
    };
    return table;
}

ZQModelEntityPointLight::ZQModelEntityPointLight(const std::string& name) : ZQBaseModelEntityLight(name) {
    declareAttributes(this, attributeTable());
}

ZQModelEntityPointLight::ZQModelEntityPointLight(const ZQModelEntityPointLight& source) : ZQBaseModelEntityLight(source) {
    bindAttributes(this, attributeTable());
}
