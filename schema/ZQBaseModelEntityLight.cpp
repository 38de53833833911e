/*
 * Declares colour and intensity for light models in one table, built on first use and shared by
 * all instances.
 */
#include "schema/ZQBaseModelEntityLight.h"

const ZQAttributeTable& ZQBaseModelEntityLight::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::color("Color", 255.0f, 255.0f, 255.0f, 255.0f).bind(&ZQBaseModelEntityLight::m_color),
        zqattr::real("Intensity", 1.0f).limits(0, 1000).bind(&ZQBaseModelEntityLight::m_intensity),
    };
    return table;
}

ZQBaseModelEntityLight::ZQBaseModelEntityLight(const std::string& name) : ZQModelEntity(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelEntityLight::ZQBaseModelEntityLight(const ZQBaseModelEntityLight& source) : ZQModelEntity(source) {
    // Binds the pointers to this copy's own attributes; without it they would stay null.
    bindAttributes(this, attributeTable());
}
