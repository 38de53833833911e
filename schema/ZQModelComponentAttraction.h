#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Steers its entity towards the entity received on "Target": each frame it moves "Speed"
// along its direction and blends "Magnitude" of the way to the target into that direction.
class ZQModelComponentAttraction : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentAttraction, ZQModelComponent)

public:
    explicit ZQModelComponentAttraction(const std::string& name);
    ZQModelComponentAttraction(const ZQModelComponentAttraction& source) = default;
    static std::shared_ptr<ZQModelComponentAttraction> create(const std::string& name = "Attraction") {
        return zqMakeModel<ZQModelComponentAttraction>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
