/*
 * Declares the settings of a background layer and hands out its picture, speed and tiling offset
 * through the bound attribute pointers. New objects declare the attributes, copies bind to those
 * the base copy brings.
 */
#include "schema/ZQModelObjectBackground.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQAttributeSprite.h"

const ZQAttributeTable& ZQModelObjectBackground::attributeTable() {
    using C = ZQModelObjectBackground;
    // "Fixed Rotation" has no member bound to it, so it must be looked up as an attribute.
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeSprite>("Image").bind(&C::m_image),
        zqattr::real("Speed").bind(&C::m_speed),
        zqattr::real("Tiling Offset").bind(&C::m_tilingOffset),
        zqattr::boolean("Fixed Rotation"),
    };
    return table;
}

ZQModelObjectBackground::ZQModelObjectBackground(const std::string& name) : ZQModelObject(name) {
    declareAttributes(this, attributeTable());
}

ZQModelObjectBackground::ZQModelObjectBackground(const ZQModelObjectBackground& source) : ZQModelObject(source) {
    bindAttributes(this, attributeTable());
}

// Gives an empty pointer while the image attribute is unbound.
std::shared_ptr<ZQModelSpriteContainer> ZQModelObjectBackground::mainVisual() const {
    return m_image ? m_image->value() : nullptr;
}

float ZQModelObjectBackground::speed() const { return m_speed->value(); }

float ZQModelObjectBackground::tilingOffset() const { return m_tilingOffset->value(); }
