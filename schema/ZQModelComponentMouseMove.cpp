/*
 * Declares the one output through which a mouse move component reports the position.
 */
#include "schema/ZQModelComponentMouseMove.h"

const ZQAttributeTable& ZQModelComponentMouseMove::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::point("Position").output(),
    };
    return table;
}

ZQModelComponentMouseMove::ZQModelComponentMouseMove(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
