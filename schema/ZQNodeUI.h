#pragma once

#include <memory>
#include <string>

#include "schema/ZQNode.h"

class ZQModelScreen;

// The node of one UI screen (its screen child). Unnamed, it is called "New UI" and the
// first number no other UI node bears (start nodes are not counted).
class ZQNodeUI : public ZQNode {
    ZQ_MODEL_IDENTITY(ZQNodeUI, ZQNode)

public:
    explicit ZQNodeUI(const std::string& name)
        : ZQNode(nameOrNumbered(name, "New UI ", ZQNodeUI::staticClassId())) {}
    ZQNodeUI(const ZQNodeUI& source) = default;
    static std::shared_ptr<ZQNodeUI> create(const std::string& name = "") { return zqMakeModel<ZQNodeUI>(name); }

    std::shared_ptr<ZQModelScreen> screen() const { return childScreen(); }
};
