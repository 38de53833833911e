/*
 * Declares the blur's two counts and two offsets and binds all four to fields for the accessors,
 * which cap the counts on reading: a stored 40 stays 40 in the attribute but reads as 32.
 */
#include "schema/ZQModelComponentGaussianBlurEffect.h"

const ZQAttributeTable& ZQModelComponentGaussianBlurEffect::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::uinteger("Passets Count", 5).bind(&ZQModelComponentGaussianBlurEffect::m_passesCount),
        zqattr::uinteger("Blur Size", 5).bind(&ZQModelComponentGaussianBlurEffect::m_blurSize),
        zqattr::point("Horizontal Offset", 1.0f, 1.0f).bind(&ZQModelComponentGaussianBlurEffect::m_horizontalOffset),
        zqattr::point("Vertical Offset", 1.0f, 1.0f).bind(&ZQModelComponentGaussianBlurEffect::m_verticalOffset),
    };
    return table;
}

ZQModelComponentGaussianBlurEffect::ZQModelComponentGaussianBlurEffect(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentGaussianBlurEffect::ZQModelComponentGaussianBlurEffect(const ZQModelComponentGaussianBlurEffect& source) : ZQModelComponent(source) {
    // Sets the four fields of the copy, which start null and which the accessors use unchecked.
    bindAttributes(this, attributeTable());
}
