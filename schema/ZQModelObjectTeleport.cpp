/*
 * Supplies a portal's settings and its fixed box. The constructors fill the setting pointers from
 * a static table, and the getters return the attributes' current values, so a later edit is seen
 * on the next call.
 */
#include "schema/ZQModelObjectTeleport.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQBoxPolygon.h"

namespace {

const cocos2d::Size kTeleportBox(60.0f, 60.0f);

}  // namespace

const ZQAttributeTable& ZQModelObjectTeleport::attributeTable() {
    using C = ZQModelObjectTeleport;
    // By default a portal deletes the object that enters, works once, is not exit only and
    // searches within 600.
    static const ZQAttributeTable table = {
        zqattr::real("Group ID").bind(&C::m_groupId),
        zqattr::boolean("Delete Input Object", true).bind(&C::m_deleteInputObject),
        zqattr::boolean("Single Use", true).bind(&C::m_singleUse),
        zqattr::boolean("Exit Only").bind(&C::m_exitOnly),
        zqattr::real("Search Radius", 600.0f).bind(&C::m_searchRadius),
    };
    return table;
}

ZQModelObjectTeleport::ZQModelObjectTeleport(const std::string& name)
    : ZQModelObjectAsset(name), m_polygon(zqMakeBoxPolygon(kTeleportBox)) {
    declareAttributes(this, attributeTable());
}

// Only the pointer to the box is copied, so a change made to the outline through one portal shows
// in its copies too. The shared pointer keeps the box alive until the last of them is gone.
ZQModelObjectTeleport::ZQModelObjectTeleport(const ZQModelObjectTeleport& source)
    : ZQModelObjectAsset(source), m_polygon(source.m_polygon) {
    bindAttributes(this, attributeTable());
}

float ZQModelObjectTeleport::groupId() const { return m_groupId->value(); }
bool ZQModelObjectTeleport::deleteInputObject() const { return m_deleteInputObject->value(); }
bool ZQModelObjectTeleport::singleUse() const { return m_singleUse->value(); }
bool ZQModelObjectTeleport::exitOnly() const { return m_exitOnly->value(); }
float ZQModelObjectTeleport::searchRadius() const { return m_searchRadius->value(); }

cocos2d::Size ZQModelObjectTeleport::contentSize(float /*time*/) const { return kTeleportBox; }
