#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelComponent.h"

// The one animation that the rotation mapper plays on its 2D asset when the asset reaches
// its ending state.
class ZQModelComponentRotationMapper : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentRotationMapper, ZQModelComponent)

public:
    explicit ZQModelComponentRotationMapper(const std::string& name);
    ZQModelComponentRotationMapper(const ZQModelComponentRotationMapper& source) = default;
    static std::shared_ptr<ZQModelComponentRotationMapper> create(const std::string& name = "Rotation Mapper") {
        return zqMakeModel<ZQModelComponentRotationMapper>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
