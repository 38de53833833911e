/*
 * Declares one output and one distance, neither tied to a field, so the copy constructor can stay
 * defaulted.
 */
#include "schema/ZQModelComponentDistance.h"

const ZQAttributeTable& ZQModelComponentDistance::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Reached").output(),
        zqattr::real("Target"),
    };
    return table;
}

ZQModelComponentDistance::ZQModelComponentDistance(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
