#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// A single input: a true received on "Enabled" removes the entity that owns the component.
class ZQModelComponentRemove : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentRemove, ZQModelComponent)

public:
    explicit ZQModelComponentRemove(const std::string& name);
    ZQModelComponentRemove(const ZQModelComponentRemove& source) = default;
    static std::shared_ptr<ZQModelComponentRemove> create(const std::string& name = "Remove") {
        return zqMakeModel<ZQModelComponentRemove>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
