/*
 * Declares the key setting and two outputs; no row is bound to a field, so the defaulted copy
 * constructor has no attribute pointer to rebind.
 */
#include "schema/ZQModelComponentKeyButton.h"

const ZQAttributeTable& ZQModelComponentKeyButton::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Pressed").output(),
        zqattr::boolean("Released").output(),
        zqattr::key("Button"),
    };
    return table;
}

ZQModelComponentKeyButton::ZQModelComponentKeyButton(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
