/*
 * Declares the four attributes of the 3D move from one shared table; none is bound to a member, so
 * the copy constructor can be defaulted.
 */
#include "schema/ZQModelComponentMove3D.h"

const ZQAttributeTable& ZQModelComponentMove3D::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::real("Force", 10.0f),
        zqattr::vector3("Position").input(),
        zqattr::vector3("Rotation").input(),
        zqattr::boolean("Affected Direction"),
    };
    return table;
}

ZQModelComponentMove3D::ZQModelComponentMove3D(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
