#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponentShape.h"

// A collision volume with the shape of its base that reports contacts with what "Affected
// Asset" selects on "Collide", switched by "Enabled".
class ZQModelComponentCollision : public ZQModelComponentShape {
    ZQ_MODEL_IDENTITY(ZQModelComponentCollision, ZQModelComponentShape)

public:
    explicit ZQModelComponentCollision(const std::string& name);
    ZQModelComponentCollision(const ZQModelComponentCollision& source) = default;
    static std::shared_ptr<ZQModelComponentCollision> create(const std::string& name = "If Collide") {
        return zqMakeModel<ZQModelComponentCollision>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
