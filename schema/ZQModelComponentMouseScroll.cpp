/*
 * Declares the single "Scroll" output as a point, so one value carries both components.
 */
#include "schema/ZQModelComponentMouseScroll.h"

const ZQAttributeTable& ZQModelComponentMouseScroll::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::point("Scroll").output(),
    };
    return table;
}

ZQModelComponentMouseScroll::ZQModelComponentMouseScroll(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
