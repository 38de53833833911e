/*
 * Declares two distances, with defaults of 300 behind and 550 at the sides; the class keeps no
 * pointers to them, so its copy constructor stays defaulted.
 */
#include "schema/ZQModelComponentDeletionThreshold.h"

const ZQAttributeTable& ZQModelComponentDeletionThreshold::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::real("Back Deletion Threshold", 300.0f),
        zqattr::real("Sides Deletion Threshold", 550.0f),
    };
    return table;
}

ZQModelComponentDeletionThreshold::ZQModelComponentDeletionThreshold(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
