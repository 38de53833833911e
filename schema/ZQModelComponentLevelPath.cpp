/*
 * Declares position and rotation twice, as inputs and as outputs with "Out" in their names, so
 * that incoming offsets and outgoing placement stay separate attributes.
 */
#include "schema/ZQModelComponentLevelPath.h"

const ZQAttributeTable& ZQModelComponentLevelPath::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::vector3("Position").input(),
        zqattr::vector3("Rotation").input(),
        zqattr::vector3("Position Out").output(),
        zqattr::vector3("Rotation Out").output(),
    };
    return table;
}

ZQModelComponentLevelPath::ZQModelComponentLevelPath(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
