#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Placed in a 2D game world, replaces the world's distances behind and beside the view at
// which objects are deleted.
class ZQModelComponentDeletionThreshold : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentDeletionThreshold, ZQModelComponent)

public:
    explicit ZQModelComponentDeletionThreshold(const std::string& name);
    ZQModelComponentDeletionThreshold(const ZQModelComponentDeletionThreshold& source) = default;
    static std::shared_ptr<ZQModelComponentDeletionThreshold> create(const std::string& name = "Object Deletion Threshold") {
        return zqMakeModel<ZQModelComponentDeletionThreshold>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
