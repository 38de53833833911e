#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// An entity received on "Object" is re-parented under the linker's entity, keeping its
// world placement.
class ZQModelComponentLinker : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentLinker, ZQModelComponent)

public:
    explicit ZQModelComponentLinker(const std::string& name);
    ZQModelComponentLinker(const ZQModelComponentLinker& source) = default;
    static std::shared_ptr<ZQModelComponentLinker> create(const std::string& name = "Linker") {
        return zqMakeModel<ZQModelComponentLinker>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
