/*
 * Adds the "UI" port to the common node from one static attribute table.
 */
#include "schema/ZQNodeScene.h"

#include "model/ZQAttribute.h"

const ZQAttributeTable& ZQNodeScene::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::port("UI", 2).bind(&ZQNodeScene::m_ui),
    };
    return table;
}

ZQNodeScene::ZQNodeScene(const std::string& name)
    : ZQNode(nameOrNumbered(name, "New World ", ZQNodeScene::staticClassId())) {
    declareAttributes(this, attributeTable());
}

// m_ui is not copied and starts null; binding sets it from the table, where a copied pointer would
// still lead to the source's port.
ZQNodeScene::ZQNodeScene(const ZQNodeScene& source) : ZQNode(source) { bindAttributes(this, attributeTable()); }

bool ZQNodeScene::canConnect(ZQBaseAttribute* attribute) const {
    return (attribute && attribute->name() == "UI") || ZQNode::canConnect(attribute);
}
