/*
 * Declares the mapper's one attribute, giving its type through of<>; the class keeps no pointer to
 * it and needs no bind.
 */
#include "schema/ZQModelComponentRotationMapper.h"

const ZQAttributeTable& ZQModelComponentRotationMapper::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeAnimation>("Animation"),
    };
    return table;
}

ZQModelComponentRotationMapper::ZQModelComponentRotationMapper(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
