/*
 * Declares the ribbon's settings and binds position, colour and texture to members; the other four
 * have none.
 */
#include "schema/ZQModelComponentTrail.h"

const ZQAttributeTable& ZQModelComponentTrail::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Enabled").input(),
        zqattr::vector3("Position").bind(&ZQModelComponentTrail::m_position),
        zqattr::color("Color", 255.0f, 255.0f, 255.0f, 255.0f).bind(&ZQModelComponentTrail::m_color),
        zqattr::of<ZQAttributeSprite>("Texture").bind(&ZQModelComponentTrail::m_texture),
        zqattr::real("Fade", 1.0f),
        zqattr::real("Width", 30.0f),
        zqattr::option("Blending"),
    };
    return table;
}

ZQModelComponentTrail::ZQModelComponentTrail(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
    // Has to come after declareAttributes, which sets m_texture; until then the pointer is null.
    m_texture->setExcludedFromAtlas(true);
}

// The source's pointers are not taken over: they refer to the source's attributes, so the copy
// binds its own.
ZQModelComponentTrail::ZQModelComponentTrail(const ZQModelComponentTrail& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
