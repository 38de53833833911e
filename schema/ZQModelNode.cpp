/*
 * Gives a flow node its "Load" port, declared on construction and looked up again on copying; the
 * action itself, run(), is left to the derived classes.
 */
#include "schema/ZQModelNode.h"

#include "model/ZQAttribute.h"

const ZQAttributeTable& ZQModelNode::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::port("Load", 1).bind(&ZQModelNode::m_load),
    };
    return table;
}

ZQModelNode::ZQModelNode(const std::string& name) : ZQModelCompound(name) { declareAttributes(this, attributeTable()); }

ZQModelNode::ZQModelNode(const ZQModelNode& source) : ZQModelCompound(source) {
    // Found again by name alone, whatever its class.
    m_load = static_cast<ZQAttribute*>(attribute("Load"));
}
