#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Fires "Reached" once when the level path has travelled to "Target" scene units before
// the entity's own place on the path.
class ZQModelComponentDistance : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentDistance, ZQModelComponent)

public:
    explicit ZQModelComponentDistance(const std::string& name);
    ZQModelComponentDistance(const ZQModelComponentDistance& source) = default;
    static std::shared_ptr<ZQModelComponentDistance> create(const std::string& name = "Distance") {
        return zqMakeModel<ZQModelComponentDistance>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
