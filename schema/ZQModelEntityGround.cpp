/*
 * Declares the ground's look and size on top of the entity's placement, and binds the type,
 * texture, length and width to members. Length and width are limited to the range 0 to 300.
 */
#include "schema/ZQModelEntityGround.h"

const ZQAttributeTable& ZQModelEntityGround::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::option("Ground Type").bind(&ZQModelEntityGround::m_groundType),
        zqattr::of<ZQAttributeSprite>("Texture").bind(&ZQModelEntityGround::m_texture),
        zqattr::color("Color", 255.0f, 255.0f, 255.0f, 255.0f),
        zqattr::point("Texture Scale", 1.0f, 1.0f),
        zqattr::point("Texture Offset"),
        zqattr::boolean("Infinite"),
        zqattr::real("Length").limits(0, 300).bind(&ZQModelEntityGround::m_length),
        zqattr::real("Width").limits(0, 300).bind(&ZQModelEntityGround::m_width),
    };
    return table;
}

ZQModelEntityGround::ZQModelEntityGround(const std::string& name) : ZQModelEntity(name) {
    declareAttributes(this, attributeTable());
    // Both texture settings need the pointer that declareAttributes has just bound.
    m_texture->setExcludedFromAtlas(true);
    m_texture->setSecondaryFlag(false);
}

// Binds the copy's own attributes, since its pointers start null.
ZQModelEntityGround::ZQModelEntityGround(const ZQModelEntityGround& source) : ZQModelEntity(source) {
    bindAttributes(this, attributeTable());
}
