/*
 * Adds the range and opening angle of a cone light, 50 with a minimum of 0 and 45 degrees within 0
 * to 180; a new light declares them, while a copy binds its own pointers.
 */
#include "schema/ZQModelEntitySpotLight.h"

const ZQAttributeTable& ZQModelEntitySpotLight::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::real("Range", 50.0f).min(0).bind(&ZQModelEntitySpotLight::m_range),
        zqattr::real("Cut Off Angle", 45.0f).limits(0, 180).bind(&ZQModelEntitySpotLight::m_cutOffAngle),
    };
    return table;
}

ZQModelEntitySpotLight::ZQModelEntitySpotLight(const std::string& name) : ZQBaseModelEntityLight(name) {
    declareAttributes(this, attributeTable());
}

ZQModelEntitySpotLight::ZQModelEntitySpotLight(const ZQModelEntitySpotLight& source) : ZQBaseModelEntityLight(source) {
    bindAttributes(this, attributeTable());
}
