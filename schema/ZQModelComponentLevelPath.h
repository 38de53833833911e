#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Maps position and rotation offsets onto the scene's level path, sending the anchor
// position plus the offset and the rotation every frame.
class ZQModelComponentLevelPath : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentLevelPath, ZQModelComponent)

public:
    explicit ZQModelComponentLevelPath(const std::string& name);
    ZQModelComponentLevelPath(const ZQModelComponentLevelPath& source) = default;
    static std::shared_ptr<ZQModelComponentLevelPath> create(const std::string& name = "Move Path") {
        return zqMakeModel<ZQModelComponentLevelPath>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
