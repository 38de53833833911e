#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Placed in a 2D game world, chooses which score counters a new play clears.
class ZQModelComponentScore : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentScore, ZQModelComponent)

public:
    explicit ZQModelComponentScore(const std::string& name);
    ZQModelComponentScore(const ZQModelComponentScore& source) = default;
    static std::shared_ptr<ZQModelComponentScore> create(const std::string& name = "Score") {
        return zqMakeModel<ZQModelComponentScore>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
