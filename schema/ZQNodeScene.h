#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQNode.h"

class ZQAttribute;
class ZQModelScreen;

// The node of one 2D world: its screen child is the world's game-world screen, its "UI"
// port leads to the node of the world's first UI screen. Unnamed, it is called "New World"
// and the first number no other world node bears.
class ZQNodeScene : public ZQNode {
    ZQ_MODEL_IDENTITY(ZQNodeScene, ZQNode)

public:
    explicit ZQNodeScene(const std::string& name);
    ZQNodeScene(const ZQNodeScene& source);
    static std::shared_ptr<ZQNodeScene> create(const std::string& name = "") { return zqMakeModel<ZQNodeScene>(name); }

    std::shared_ptr<ZQModelScreen> screen() const { return childScreen(); }
    ZQAttribute* uiPort() const { return m_ui; }
    // "UI" counts with the ports that are not outputs.
    bool canConnect(ZQBaseAttribute* attribute) const override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttribute* m_ui = nullptr;
};
