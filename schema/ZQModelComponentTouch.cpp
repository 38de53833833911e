/*
 * Declares one input and two outputs without binding a member, so the defaulted copy constructor
 * has no pointer to set again.
 */
#include "schema/ZQModelComponentTouch.h"

const ZQAttributeTable& ZQModelComponentTouch::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Enabled").input(),
        zqattr::boolean("Pressed").output(),
        zqattr::boolean("Released").output(),
    };
    return table;
}

ZQModelComponentTouch::ZQModelComponentTouch(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
