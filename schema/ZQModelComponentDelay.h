#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Re-emits every value received on "In" after "Delay" seconds, on "Out"; a true on "Reset"
// drops what waits.
class ZQModelComponentDelay : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentDelay, ZQModelComponent)

public:
    explicit ZQModelComponentDelay(const std::string& name);
    ZQModelComponentDelay(const ZQModelComponentDelay& source) = default;
    static std::shared_ptr<ZQModelComponentDelay> create(const std::string& name = "Delay") {
        return zqMakeModel<ZQModelComponentDelay>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
