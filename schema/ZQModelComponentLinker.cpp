/*
 * Gives each new linker its one port, "Object", from a table shared by all instances.
 */
#include "schema/ZQModelComponentLinker.h"

const ZQAttributeTable& ZQModelComponentLinker::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::port("Object", 1),
    };
    return table;
}

ZQModelComponentLinker::ZQModelComponentLinker(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
