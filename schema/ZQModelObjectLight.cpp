/*
 * Sets up a light's attributes and its fixed sizes; the reach lives in "Radius" alone, and neither
 * the physics box nor the content size follows it.
 */
#include "schema/ZQModelObjectLight.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQBoxPolygon.h"

namespace {

const cocos2d::Size kLightBoxSize(10.0f, 10.0f);
// At the default radius of 25 the disc is 50 across and fits in 60; at radius 100 it is 200 across
// and this size is still 60.
const cocos2d::Size kLightContentSize(60.0f, 60.0f);

}  // namespace

const ZQAttributeTable& ZQBaseModelObjectLight::attributeTable() {
    using C = ZQBaseModelObjectLight;
    static const ZQAttributeTable table = {
        zqattr::real("Radius", 25.0f).bind(&C::m_radius),
        zqattr::color("Color", 255.0f, 255.0f, 255.0f, 255.0f).bind(&C::m_color),
        zqattr::boolean("Cast Shadow").bind(&C::m_castShadow),
    };
    return table;
}

ZQBaseModelObjectLight::ZQBaseModelObjectLight(const std::string& name)
    : ZQModelObjectAsset(name), m_polygon(zqMakeBoxPolygon(kLightBoxSize)) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelObjectLight::ZQBaseModelObjectLight(const ZQBaseModelObjectLight& source)
    : ZQModelObjectAsset(source), m_polygon(zqMakeBoxPolygon(kLightBoxSize)) {
    bindAttributes(this, attributeTable());
}

float ZQBaseModelObjectLight::radius() const { return m_radius->value(); }
const cocos2d::Color4F& ZQBaseModelObjectLight::color() const { return m_color->value(); }
bool ZQBaseModelObjectLight::castShadow() const { return m_castShadow->value(); }

cocos2d::Size ZQBaseModelObjectLight::contentSize(float /*time*/) const { return kLightContentSize; }
