/*
 * Describes a trail through one attribute table and answers size and shape queries from it. The
 * table ties the numeric attributes to member pointers, and each numeric getter reads the current
 * value through its pointer, so a changed attribute shows at the next call. Both constructors must
 * therefore fill the pointers before a getter runs, since the getters test nothing for null.
 */
#include "schema/ZQModelObjectTrail.h"

#include "model/ZQAttributeFloat.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQBoxPolygon.h"

namespace {

const cocos2d::Size kTrailBoxSize(10.0f, 10.0f);
const cocos2d::Size kTrailContentSize(60.0f, 60.0f);

}  // namespace

const ZQAttributeTable& ZQModelObjectTrail::attributeTable() {
    using C = ZQModelObjectTrail;
    // Built on the first call and shared by all trails. "Texture" is bound to no member, so the
    // constructor looks it up by name.
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeSprite>("Texture"),
        zqattr::real("Start Width", 15.0f).bind(&C::m_startWidth),
        zqattr::real("End Width", 5.0f).bind(&C::m_endWidth),
        zqattr::real("Speed", 50.0f).bind(&C::m_speed),
        zqattr::real("Length", 300.0f).bind(&C::m_length),
        zqattr::real("Wave Height").bind(&C::m_waveHeight),
        zqattr::real("Wave Length", 50.0f).bind(&C::m_waveLength),
    };
    return table;
}

ZQModelObjectTrail::ZQModelObjectTrail(const std::string& name)
    : ZQModelObjectAsset(name), m_polygon(zqMakeBoxPolygon(kTrailBoxSize)) {
    declareAttributes(this, attributeTable());
    // The ribbon is drawn with its texture as a texture of its own, not as an atlas frame.
    exactAttribute<ZQAttributeSprite>("Texture")->setExcludedFromAtlas(true);
}

ZQModelObjectTrail::ZQModelObjectTrail(const ZQModelObjectTrail& source)
    : ZQModelObjectAsset(source), m_polygon(zqMakeBoxPolygon(kTrailBoxSize)) {
    // The pointers are not taken from the source, whose attributes they point into; they start
    // null here and are filled by this call.
    bindAttributes(this, attributeTable());
}

float ZQModelObjectTrail::startWidth() const { return m_startWidth->value(); }
float ZQModelObjectTrail::endWidth() const { return m_endWidth->value(); }
float ZQModelObjectTrail::speed() const { return m_speed->value(); }
float ZQModelObjectTrail::length() const { return m_length->value(); }
float ZQModelObjectTrail::waveHeight() const { return m_waveHeight->value(); }
float ZQModelObjectTrail::waveLength() const { return m_waveLength->value(); }

cocos2d::Size ZQModelObjectTrail::contentSize(float /*time*/) const { return kTrailContentSize; }
