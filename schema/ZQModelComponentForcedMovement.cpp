/*
 * Declares three speed settings without binding fields; the names follow the data, so "Froce Min"
 * has to keep its spelling here.
 */
#include "schema/ZQModelComponentForcedMovement.h"

const ZQAttributeTable& ZQModelComponentForcedMovement::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::real("Froce Min", 3.0f),
        zqattr::real("Force Max", 10.0f),
        zqattr::real("Force Increase", 0.1f),
    };
    return table;
}

ZQModelComponentForcedMovement::ZQModelComponentForcedMovement(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
