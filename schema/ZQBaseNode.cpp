/*
 * Gives graph nodes their position and "Load" port, and stores the attribute count beside the
 * model's data. On loading, a count that differs from the node's own reveals ports added after
 * construction; these are rebuilt from their entries before the base class reads the rest.
 */
#include "schema/ZQBaseNode.h"

#include "common/ZQLog.h"
#include "model/ZQAttribute.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackKeyNames.h"
#include "model/ZQPackKeys.h"
#include "model/ZQPackValue.h"
#include "schema/ZQModelScreen.h"

namespace {
// Its key id is found once per key table, not hashed again for every node read.
const ZQKeyName& attributesCountKey() {
    static const ZQKeyName key("attributesCount");
    return key;
}
}  // namespace

const ZQAttributeTable& ZQBaseNode::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::point("Position").bind(&ZQBaseNode::m_position),
        zqattr::port("Load", 1).bind(&ZQBaseNode::m_load),
    };
    return table;
}

ZQBaseNode::ZQBaseNode(const std::string& name) : ZQModel(name) { declareAttributes(this, attributeTable()); }

ZQBaseNode::ZQBaseNode(const ZQBaseNode& source) : ZQModel(source) {
    bindAttributes(this, attributeTable());
    // "Load" is found again by name alone, whatever its class.
    m_load = static_cast<ZQAttribute*>(attribute("Load"));
}

// Refuses null and connection type 2, the type a component's "Self" port is declared with; type 1,
// as on "Load", passes.
bool ZQBaseNode::canConnect(ZQBaseAttribute* attribute) const { return attribute && attribute->connectionType() != 2; }

std::shared_ptr<ZQModelScreen> ZQBaseNode::childScreen() const { return firstChildOfType<ZQModelScreen>(); }

void ZQBaseNode::collectKeys() {
    ZQModel::collectKeys();
    zqCollectKey("attributesCount");
}

void ZQBaseNode::packConnections(ZQPackContext& context) {
    ZQModel::packConnections(context);
    context.putUInt(attributesCountKey(), static_cast<unsigned>(attributeCount()));
}

void ZQBaseNode::unpackConnections(ZQPackContext& context) {
    unsigned count = 0;
    context.getUInt(attributesCountKey(), count);
    // A node with 3 attributes whose data says 5 scans the entries for the others; with equal
    // counts the scan is skipped.
    if (count != static_cast<unsigned>(attributeCount())) {
        const ZQPackKeys& keys = ZQPackKeys::getInstance();
        for (const auto& [id, value] : context.entries()) {
            // A key id the key table does not name is ignored, as by every reader.
            if (!keys.hasId(id)) continue;
            const std::string& name = keys.nameFor(id);
            // Names the node already has are left to the base class, and the three structural keys
            // are never ports.
            if (attribute(name) || name == "id" || name == "attributesCount" || name == "children") continue;
            ZQPackContext portMap;
            portMap.readMap(value);
            unsigned linkedId = 0;
            // Only an entry with a nonzero linked model id becomes a port, so an extra port stored
            // without such a link does not come back.
            if (portMap.empty() || !portMap.getUInt(zqkey::connectedModelId(), linkedId) || linkedId == 0) continue;
            auto* port = new ZQAttribute(name, this, 0);
            port->setConnectionType(2, true);
            port->unpackConnections(portMap);
        }
    }
    // Runs last, when the rebuilt ports already belong to the node.
    ZQModel::unpackConnections(context);
}
