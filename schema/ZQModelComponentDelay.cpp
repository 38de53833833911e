/*
 * Declares the delay time, two inputs and one output; nothing is bound to a field, so the
 * defaulted copy constructor suffices.
 */
#include "schema/ZQModelComponentDelay.h"

const ZQAttributeTable& ZQModelComponentDelay::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::real("Delay", 0.5f),
        zqattr::boolean("In").input(),
        zqattr::boolean("Reset").input(),
        zqattr::boolean("Out").output(),
    };
    return table;
}

ZQModelComponentDelay::ZQModelComponentDelay(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
