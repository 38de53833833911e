#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Axis values from the arrow keys and W, A, S, D, sent on "X" and "Y".
class ZQModelComponentKeyMove : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentKeyMove, ZQModelComponent)

public:
    explicit ZQModelComponentKeyMove(const std::string& name);
    ZQModelComponentKeyMove(const ZQModelComponentKeyMove& source) = default;
    static std::shared_ptr<ZQModelComponentKeyMove> create(const std::string& name = "Keyboard Move") {
        return zqMakeModel<ZQModelComponentKeyMove>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
