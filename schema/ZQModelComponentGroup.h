#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelComponent.h"

// A bundle of wired component models, its children, placed, copied and removed as one
// unit; the component container adds a group's children in its place. It declares no
// attribute of its own.
class ZQBaseModelComponentGroup : public ZQModelComponent {
public:
    explicit ZQBaseModelComponentGroup(const std::string& name) : ZQModelComponent(name) {}
    ZQBaseModelComponentGroup(const ZQBaseModelComponentGroup& source) = default;

    // A deep copy copies the children and wires the copies as the source children are
    // wired among themselves: a copied output that fed a sibling feeds the sibling's copy,
    // and no copy stays linked to a source child. Links to models outside the group stay
    // as the attribute copies made them. A shallow copy shares the children.
    void copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones, bool silent) override;
};

// The group component model as the registry makes it (with an empty name).
class ZQModelComponentGroup : public ZQBaseModelComponentGroup {
    ZQ_MODEL_IDENTITY(ZQModelComponentGroup, ZQBaseModelComponentGroup)

public:
    explicit ZQModelComponentGroup(const std::string& name) : ZQBaseModelComponentGroup(name) {}
    ZQModelComponentGroup(const ZQModelComponentGroup& source) = default;
    static std::shared_ptr<ZQModelComponentGroup> create(const std::string& name = "") {
        return zqMakeModel<ZQModelComponentGroup>(name);
    }
};
