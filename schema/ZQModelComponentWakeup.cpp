/*
 * Declares a choice and a distance for waking and the same pair for sleeping, with no member bound
 * to them.
 */
#include "schema/ZQModelComponentWakeup.h"

const ZQAttributeTable& ZQModelComponentWakeup::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::option("Wake Up"),
        zqattr::real("Wakeup Distance"),
        zqattr::option("Sleep"),
        zqattr::real("Sleep Distance"),
    };
    return table;
}

ZQModelComponentWakeup::ZQModelComponentWakeup(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
