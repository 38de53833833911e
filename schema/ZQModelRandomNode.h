#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelNode.h"

// A node that goes on at one of its linked outputs, chosen at random with equal chances:
// "Out 1" to "Out 3" and any further outputs the data names under "outputNames".
class ZQModelRandomNode : public ZQModelNode {
    ZQ_MODEL_IDENTITY(ZQModelRandomNode, ZQModelNode)

public:
    explicit ZQModelRandomNode(const std::string& name);
    ZQModelRandomNode(const ZQModelRandomNode& source) = default;
    static std::shared_ptr<ZQModelRandomNode> create(const std::string& name = "Random") {
        return zqMakeModel<ZQModelRandomNode>(name);
    }

    // Opens, through the screen runner, the owner of the first link of one linked output;
    // answers what the runner opened, or empty when no output is linked.
    std::shared_ptr<ZQModel> run() override;

    void collectKeys() override;
    // "outputNames": every output's name, so that the outputs beyond the three come back.
    void packAttributes(ZQPackContext& context) override;
    // Makes the outputs that "outputNames" lists and the node lacks, then reads the
    // attributes. A name the node already has is skipped, never made twice.
    void unpackAttributes(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();
};
