/*
 * Tracks character children from notifications alone: the child list is not scanned here, so the
 * count moves only when one of the three notify methods is called. Each of them lets the base
 * class act first.
 */
#include "schema/ZQModelObjectGroup.h"

#include "schema/ZQModelObjectAssetCharacter.h"

namespace {

bool isGroupCharacterObject(const std::shared_ptr<ZQModel>& child) {
    // An exact class match: a subclass with a class id of its own is not counted, and a null child
    // is ignored.
    return child && child->classId() == ZQModelObjectAssetCharacter::staticClassId();
}

}  // namespace

const ZQAttributeTable& ZQBaseModelObjectGroup::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Auto Depth Sorting"),
        zqattr::option("Sort Direction"),
        zqattr::option("Sort Order"),
    };
    return table;
}

ZQBaseModelObjectGroup::ZQBaseModelObjectGroup(const std::string& name) : ZQModelObject(name) {
    declareAttributes(this, attributeTable());
}

// The table binds no members, so there is nothing to bind here. m_characterCount is not taken from
// the source and starts at 0.
ZQBaseModelObjectGroup::ZQBaseModelObjectGroup(const ZQBaseModelObjectGroup& source) : ZQModelObject(source) {}

void ZQBaseModelObjectGroup::notifyChildAdded(const std::shared_ptr<ZQModel>& child) {
    ZQModelObject::notifyChildAdded(child);
    if (isGroupCharacterObject(child)) ++m_characterCount;
}

void ZQBaseModelObjectGroup::notifyChildRemoved(const std::shared_ptr<ZQModel>& child) {
    ZQModelObject::notifyChildRemoved(child);
    if (isGroupCharacterObject(child)) --m_characterCount;
}

void ZQBaseModelObjectGroup::notifyChildChanged(int value) {
    ZQModelObject::notifyChildChanged(value);
    // With 3 characters counted, this call gives 0, and one more added afterwards gives 1.
    m_characterCount = 0;
}

std::shared_ptr<ZQModel> ZQModelObjectGroup::clone(bool /*deep*/, bool registerClone) {
    auto copy = create(*this);
    if (registerClone) copy->registerCloneIfSourceRegistered(this);
    return copy;
}
