#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schema/ZQChildTrackingModel.h"
#include "schema/ZQModelComponent.h"

// A model that keeps, beside its children, the list of those children that are
// components (of any component class), in the order they were added. Assets, placed
// objects, screens, scenes and nodes are compounds; their runtime objects build their
// behaviours from this list.
class ZQBaseModelCompound : public ZQChildTrackingModel<ZQModelComponent> {
public:
    explicit ZQBaseModelCompound(const std::string& name);
    // The copy starts with an empty list, which its own children fill as they are added.
    ZQBaseModelCompound(const ZQBaseModelCompound& source) = default;

    const std::vector<std::shared_ptr<ZQModelComponent>>& components() const { return trackedChildren(); }
};

class ZQModelCompound : public ZQBaseModelCompound {
    ZQ_MODEL_IDENTITY(ZQModelCompound, ZQBaseModelCompound)

public:
    explicit ZQModelCompound(const std::string& name) : ZQBaseModelCompound(name) {}
    ZQModelCompound(const ZQModelCompound& source) = default;
};
