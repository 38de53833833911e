/*
 * Adds four attributes on top of the shape base, which is constructed first; none has a field
 * here, so copying needs no rebinding and stays defaulted.
 */
#include "schema/ZQModelComponentCollision.h"

const ZQAttributeTable& ZQModelComponentCollision::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Enabled").input(),
        zqattr::option("Affected Asset").canOverride(),
        zqattr::boolean("Collide").output(),
        zqattr::boolean("Fixed Rotation"),
    };
    return table;
}

ZQModelComponentCollision::ZQModelComponentCollision(const std::string& name) : ZQModelComponentShape(name) {
    declareAttributes(this, attributeTable());
}
