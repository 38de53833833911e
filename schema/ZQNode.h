#pragma once

#include <memory>
#include <string>

#include "schema/ZQBaseNode.h"

// A node of the flow of a 2D game: a world node or a UI node. Its ports name where the
// buttons and events of its screen lead.
class ZQNode : public ZQBaseNode {
    ZQ_MODEL_IDENTITY(ZQNode, ZQBaseNode)

public:
    explicit ZQNode(const std::string& name) : ZQBaseNode(name) {}
    ZQNode(const ZQNode& source) = default;

protected:
    // `name`, or when it is empty the first of prefix + 1, prefix + 2, ... that no
    // registered node of exactly the class `classId` bears.
    static std::string nameOrNumbered(const std::string& name, const std::string& prefix, unsigned classId);
};
