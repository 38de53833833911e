/*
 * Gives a flag its attributes, a fixed physics box and a separate fixed content size; both
 * constructors work from one shared attribute table.
 */
#include "schema/ZQModelObjectFlag.h"

#include "model/ZQAttributeFloat.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQBoxPolygon.h"

namespace {

const cocos2d::Size kFlagBoxSize(10.0f, 10.0f);
const cocos2d::Size kFlagContentSize(60.0f, 60.0f);

}  // namespace

const ZQAttributeTable& ZQModelObjectFlag::attributeTable() {
    // Built once, on the first call, and shared by all flags. That is why bind() takes a pointer
    // to member and not the address of one object's field.
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeSprite>("Texture"),
        zqattr::real("Start Width", 50.0f),
        zqattr::real("End Width", 50.0f).bind(&ZQModelObjectFlag::m_endWidth),
        zqattr::real("Speed", 100.0f),
        zqattr::real("Length", 200.0f),
        zqattr::real("Wave Height", 100.0f),
        zqattr::real("Wave Length", 100.0f),
    };
    return table;
}

ZQModelObjectFlag::ZQModelObjectFlag(const std::string& name)
    : ZQModelObjectAsset(name), m_polygon(zqMakeBoxPolygon(kFlagBoxSize)) {
    // Has to come before the "Texture" lookup below, which needs the attribute this table
    // declares.
    declareAttributes(this, attributeTable());
    // The flag draws its texture as a texture of its own, not as a frame of an atlas.
    exactAttribute<ZQAttributeSprite>("Texture")->setExcludedFromAtlas(true);
}

ZQModelObjectFlag::ZQModelObjectFlag(const ZQModelObjectFlag& source)
    : ZQModelObjectAsset(source), m_polygon(zqMakeBoxPolygon(kFlagBoxSize)) {
    // In a copy m_endWidth starts as nullptr, not as the source's pointer, so endWidth() depends
    // on this call.
    bindAttributes(this, attributeTable());
}

float ZQModelObjectFlag::endWidth() const { return m_endWidth->value(); }

cocos2d::Size ZQModelObjectFlag::contentSize(float /*time*/) const { return kFlagContentSize; }
