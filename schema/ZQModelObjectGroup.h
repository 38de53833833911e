#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObject.h"

// A layer of objects of a 2D world, which the runtime can depth-sort along an axis ("Sort
// Direction" "gAxisX", else y; "Sort Order" "gSortAsc" hands the lowest depth to the
// largest coordinate). It counts its character children as they are added and removed.
class ZQBaseModelObjectGroup : public ZQModelObject {
public:
    explicit ZQBaseModelObjectGroup(const std::string& name);
    ZQBaseModelObjectGroup(const ZQBaseModelObjectGroup& source);

    // Character objects added since creation (or since the children were last replaced as
    // a whole), less those removed.
    int characterCount() const { return m_characterCount; }

    void notifyChildAdded(const std::shared_ptr<ZQModel>& child) override;
    void notifyChildRemoved(const std::shared_ptr<ZQModel>& child) override;
    void notifyChildChanged(int value) override;

private:
    static const ZQAttributeTable& attributeTable();

    int m_characterCount = 0;
};

class ZQModelObjectGroup : public ZQBaseModelObjectGroup {
    ZQ_MODEL_IDENTITY_NO_CLONE(ZQModelObjectGroup, ZQBaseModelObjectGroup)

public:
    explicit ZQModelObjectGroup(const std::string& name) : ZQBaseModelObjectGroup(name) {}
    ZQModelObjectGroup(const ZQModelObjectGroup& source) = default;
    static std::shared_ptr<ZQModelObjectGroup> create(const std::string& name = "My Group Layer") {
        return zqMakeModel<ZQModelObjectGroup>(name);
    }

    // A copy of the group alone: its objects are not copied, deep or not.
    std::shared_ptr<ZQModel> clone(bool deep, bool registerClone) override;
};
