/*
 * Declares the button choice and the two outputs, and parses the choice to a number on demand.
 */
#include "schema/ZQModelComponentMouseButton.h"

#include "schema/ZQReadInteger.h"

const ZQAttributeTable& ZQModelComponentMouseButton::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::option("Mouse Buttons").bind(&ZQModelComponentMouseButton::m_mouseButtons),
        zqattr::boolean("Pressed").output(),
        zqattr::boolean("Released").output(),
    };
    return table;
}

ZQModelComponentMouseButton::ZQModelComponentMouseButton(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentMouseButton::ZQModelComponentMouseButton(const ZQModelComponentMouseButton& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}

// Parsed at each call and not cached, so a change to the attribute holds from the next call; text
// "2" gives 2.
int ZQModelComponentMouseButton::mouseButton() const { return zqReadInteger(m_mouseButtons->value()); }
