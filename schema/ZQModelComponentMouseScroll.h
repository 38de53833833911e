/*
 * Defines the model for wheel input, which holds no attribute pointers and relies on its table for
 * the single output.
 */
#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Sends the wheel movement on every scroll.
class ZQModelComponentMouseScroll : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentMouseScroll, ZQModelComponent)

public:
    explicit ZQModelComponentMouseScroll(const std::string& name);
    ZQModelComponentMouseScroll(const ZQModelComponentMouseScroll& source) = default;
    static std::shared_ptr<ZQModelComponentMouseScroll> create(const std::string& name = "Mouse Scroll") {
        return zqMakeModel<ZQModelComponentMouseScroll>(name);
    }

private:
    // Shared by all instances, so it must not hold anything that differs from one model to
    // another.
    static const ZQAttributeTable& attributeTable();
};
