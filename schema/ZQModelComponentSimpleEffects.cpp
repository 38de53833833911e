/*
 * Connects the simple effect's four attributes to the members that its getters read. A row's
 * bind() names the member to fill, so a new getter of this kind needs a row, a member and a bind
 * together.
 */
#include "schema/ZQModelComponentSimpleEffects.h"

const ZQAttributeTable& ZQModelComponentSimpleEffects::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::option("Kernel Effect").bind(&ZQModelComponentSimpleEffects::m_kernelEffect),
        zqattr::real("Kernel Offset").bind(&ZQModelComponentSimpleEffects::m_kernelOffset),
        zqattr::boolean("Grayscale").bind(&ZQModelComponentSimpleEffects::m_grayscale),
        zqattr::point("Pixelate Amount").bind(&ZQModelComponentSimpleEffects::m_pixelateAmount),
    };
    return table;
}

ZQModelComponentSimpleEffects::ZQModelComponentSimpleEffects(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

// The four pointers are missing from the initializer list and so begin as null until this call
// sets them.
ZQModelComponentSimpleEffects::ZQModelComponentSimpleEffects(const ZQModelComponentSimpleEffects& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
