/*
 * Declares two output axes with no typed field behind them, so a new model needs only
 * declareAttributes.
 */
#include "schema/ZQModelComponentKeyMove.h"

const ZQAttributeTable& ZQModelComponentKeyMove::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::real("X").output(),
        zqattr::real("Y").output(),
    };
    return table;
}

ZQModelComponentKeyMove::ZQModelComponentKeyMove(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
