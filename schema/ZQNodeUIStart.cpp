/*
 * Turns the port load() returns into "---" with connection type 0 before the table declares the
 * node's own "Load" port.
 */
#include "schema/ZQNodeUIStart.h"

#include "model/ZQAttribute.h"

const ZQAttributeTable& ZQNodeUIStart::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::port("Load", 2),
    };
    return table;
}

ZQNodeUIStart::ZQNodeUIStart(const std::string& name) : ZQNodeUI(name) {
    load()->setConnectionType(0, false);
    load()->setName("---", true);
    declareAttributes(this, attributeTable());
}
