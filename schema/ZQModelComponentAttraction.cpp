/*
 * Declares the attributes of the attraction component; none is bound to a field, so the class
 * holds no pointers and its copy constructor can stay defaulted.
 */
#include "schema/ZQModelComponentAttraction.h"

const ZQAttributeTable& ZQModelComponentAttraction::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Enabled").input(),
        zqattr::real("Magnitude", 0.5f),
        zqattr::real("Speed", 1.0f),
        zqattr::port("Target", 1),
    };
    return table;
}

ZQModelComponentAttraction::ZQModelComponentAttraction(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
