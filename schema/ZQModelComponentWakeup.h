#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// How a 2D unit wakes up ("kNoWakeup", "kTimeBasedWakeup", "kCollisionBasedWakeup") and
// goes to sleep ("kNoSleep", "kDistanceBasedSleep"); the unit model reads the values by
// name.
class ZQModelComponentWakeup : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentWakeup, ZQModelComponent)

public:
    explicit ZQModelComponentWakeup(const std::string& name);
    ZQModelComponentWakeup(const ZQModelComponentWakeup& source) = default;
    static std::shared_ptr<ZQModelComponentWakeup> create(const std::string& name = "Wake Up") {
        return zqMakeModel<ZQModelComponentWakeup>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
