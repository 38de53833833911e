/*
 * Declares an icon's image, position and scale, and binds a field to the image attribute alone,
 * which the constructor needs to mark it as excluded from the atlas.
 */
#include "schema/ZQModelComponentBillboardIcon.h"

const ZQAttributeTable& ZQModelComponentBillboardIcon::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeSprite>("Texture").bind(&ZQModelComponentBillboardIcon::m_texture),
        zqattr::vector3("Position"),
        zqattr::point("Scale", 1.0f, 1.0f),
    };
    return table;
}

ZQModelComponentBillboardIcon::ZQModelComponentBillboardIcon(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
    // Works only after the declaration above, which fills m_texture.
    m_texture->setExcludedFromAtlas(true);
}

ZQModelComponentBillboardIcon::ZQModelComponentBillboardIcon(const ZQModelComponentBillboardIcon& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
