#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Moves its entity towards its start placement plus the offsets that arrive on "Position"
// and "Rotation", pulling a dynamic body with the gain "Force".
class ZQModelComponentMove3D : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentMove3D, ZQModelComponent)

public:
    explicit ZQModelComponentMove3D(const std::string& name);
    ZQModelComponentMove3D(const ZQModelComponentMove3D& source) = default;
    static std::shared_ptr<ZQModelComponentMove3D> create(const std::string& name = "Move") {
        return zqMakeModel<ZQModelComponentMove3D>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
