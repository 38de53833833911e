/*
 * Declares three animation attributes and ties each to its field, so that the icon accessors can
 * read them; a new object declares them, a copy ties its fields through the same table.
 */
#include "schema/ZQModelComponentCharacterIcon.h"

const ZQAttributeTable& ZQModelComponentCharacterIcon::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeAnimation>("Regular Icon").bind(&ZQModelComponentCharacterIcon::m_regularIcon),
        zqattr::of<ZQAttributeAnimation>("Locked Icon").bind(&ZQModelComponentCharacterIcon::m_lockedIcon),
        zqattr::of<ZQAttributeAnimation>("Selected Icon").bind(&ZQModelComponentCharacterIcon::m_selectedIcon),
    };
    return table;
}

ZQModelComponentCharacterIcon::ZQModelComponentCharacterIcon(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentCharacterIcon::ZQModelComponentCharacterIcon(const ZQModelComponentCharacterIcon& source) : ZQModelComponent(source) {
    // Without this the three pointers of a copy would stay null.
    bindAttributes(this, attributeTable());
}
