/*
 * Declares one input, "Enabled"; no member points to it, so the defaulted copy constructor has
 * nothing to bind.
 */
#include "schema/ZQModelComponentRemove.h"

const ZQAttributeTable& ZQModelComponentRemove::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Enabled").input(),
    };
    return table;
}

ZQModelComponentRemove::ZQModelComponentRemove(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
