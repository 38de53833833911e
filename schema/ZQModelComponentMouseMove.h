/*
 * Defines a model with one output and no fields of its own.
 */
#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Sends the mouse position on every mouse move.
class ZQModelComponentMouseMove : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentMouseMove, ZQModelComponent)

public:
    explicit ZQModelComponentMouseMove(const std::string& name);
    // Can stay defaulted while the class has no attribute pointers; a defaulted copy of one would
    // still point at the source's attribute.
    ZQModelComponentMouseMove(const ZQModelComponentMouseMove& source) = default;
    static std::shared_ptr<ZQModelComponentMouseMove> create(const std::string& name = "Mouse Move") {
        return zqMakeModel<ZQModelComponentMouseMove>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
