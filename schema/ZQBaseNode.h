#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQModel.h"

class ZQAttribute;
class ZQAttributePoint;
class ZQModelScreen;

// Base of the node-graph models that join the game's worlds and screens: a "Position" in
// the graph and a receiving "Load" port. Ports that a node's data holds beyond those its
// constructor makes come back on loading from their single-link form.
class ZQBaseNode : public ZQModel {
public:
    explicit ZQBaseNode(const std::string& name);
    ZQBaseNode(const ZQBaseNode& source);

    ZQAttribute* load() const { return m_load; }
    ZQAttributePoint* position() const { return m_position; }

    virtual bool canConnect(ZQBaseAttribute* attribute) const;
    // The screen the node shows: its first child that is a screen model of any kind, or empty.
    std::shared_ptr<ZQModelScreen> childScreen() const;

    void collectKeys() override;
    void packConnections(ZQPackContext& context) override;
    void unpackConnections(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttribute* m_load = nullptr;
    ZQAttributePoint* m_position = nullptr;
};
