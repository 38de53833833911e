/*
 * Each update rescans the children of the game field layer, so no member list is kept between
 * frames and added or removed objects count from the next pass. A pass reads the sort settings
 * from the model, collects the members with their lowest z order, then sorts and renumbers them.
 * It changes nothing but local z orders.
 */
#include "game2d/ZQPObjectGroup.h"

#include <algorithm>
#include <vector>

#include "game2d/ZQModelValues.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelObjectGroup.h"

ZQPObjectGroup* ZQPObjectGroup::create(const std::shared_ptr<ZQModelObjectGroup>& model) {
    if (!model) return nullptr;
    auto* group = new ZQPObjectGroup(model);
    group->autorelease();
    return group;
}

ZQPObjectGroup::ZQPObjectGroup(const std::shared_ptr<ZQModelObjectGroup>& model) : ZQPObject(model), m_group(model) {
    setObjectKind(kZQPObjectGroup);
}

void ZQPObjectGroup::update(float) {
    if (!m_group || !zqAttributeValue<ZQAttributeBool>(*m_group, "Auto Depth Sorting", false)) return;
    if (m_group->children().empty() || !gameFieldLayer()) return;
    const auto* direction = m_group->exactAttribute<ZQAttributeStringList>("Sort Direction");
    const auto* order = m_group->exactAttribute<ZQAttributeStringList>("Sort Order");
    // A missing attribute leaves its flag false: without both, members sort by x with the larger x
    // drawn last.
    const bool byY = direction && direction->value() == "gAxisX";
    const bool ascending = order && order->value() == "gSortAsc";
    const bool withCharacters = m_group->characterCount() > 0;

    std::vector<ZQPObject*> members;
    int minZ = kHighestFirstZ;
    for (cocos2d::Node* child : gameFieldLayer()->getChildren()) {
        auto* object = dynamic_cast<ZQPObject*>(child);
        if (!object) continue;
        auto model = object->model();
        const bool placed = model && m_group->hasChild(model, false);
        if (!placed && !(object->objectKind() == kZQPObjectCharacter && withCharacters)) continue;
        members.push_back(object);
        minZ = std::min(minZ, object->getLocalZOrder());
    }
    auto key = [byY](const ZQPObject* object) { return byY ? object->getPositionY() : object->getPositionX(); };
    // The ascending setting puts the larger coordinate first: y values 100, 300, 200 become 300,
    // 200, 100, so the lowest object gets the highest z order.
    std::sort(members.begin(), members.end(), [&key, ascending](const ZQPObject* a, const ZQPObject* b) {
        return ascending ? key(a) > key(b) : key(a) < key(b);
    });
    // Members with z orders 5, 9 and 7 end up at 5, 6 and 7.
    for (size_t i = 0; i < members.size(); ++i) members[i]->setLocalZOrder(minZ + static_cast<int>(i));
}
