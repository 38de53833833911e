/*
 * Gives a mirror its tint, its fixed box and a scale held within limits. The constructors build
 * the box and fill m_color from the attribute table; after that, attribute notices are the path by
 * which an out-of-range scale is corrected.
 */
#include "schema/ZQModelObjectMirror.h"

#include <algorithm>

#include "model/ZQAttributeColor.h"
#include "model/ZQAttributePoint.h"
#include "schema/ZQBoxPolygon.h"

namespace {

const cocos2d::Size kMirrorBoxSize(10.0f, 10.0f);
const cocos2d::Size kMirrorContentSize(60.0f, 60.0f);

// The lower bound is applied first, then the upper: -2 becomes 0, 50 becomes 40.96 and 3 stays 3.
float mirrorScaleWithinLimits(float value) {
    return std::min(std::max(value, 0.0f), ZQModelObjectMirror::kMaxScale);
}

}  // namespace

const ZQAttributeTable& ZQModelObjectMirror::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::color("Color", 255.0f, 255.0f, 255.0f, 255.0f).bind(&ZQModelObjectMirror::m_color),
    };
    return table;
}

ZQModelObjectMirror::ZQModelObjectMirror(const std::string& name)
    : ZQModelObjectAsset(name), m_polygon(zqMakeBoxPolygon(kMirrorBoxSize)) {
    declareAttributes(this, attributeTable());
}

ZQModelObjectMirror::ZQModelObjectMirror(const ZQModelObjectMirror& source)
    : ZQModelObjectAsset(source), m_polygon(zqMakeBoxPolygon(kMirrorBoxSize)) {
    bindAttributes(this, attributeTable());
}

const cocos2d::Color4F& ZQModelObjectMirror::color() const { return m_color->value(); }

cocos2d::Size ZQModelObjectMirror::contentSize(float /*time*/) const { return kMirrorContentSize; }

void ZQModelObjectMirror::notifyAttributeChanged(ZQBaseAttribute* attribute, int kind) {
    // The attribute is looked up by name and compared by address, so the null test keeps a null
    // notice from matching a failed lookup.
    if (attribute && attribute == this->attribute("Scale")) {
        const cocos2d::Vec2& scale = this->scale();
        setScale(cocos2d::Vec2(mirrorScaleWithinLimits(scale.x), mirrorScaleWithinLimits(scale.y)));
    }
    ZQModelObjectAsset::notifyAttributeChanged(attribute, kind);
}
