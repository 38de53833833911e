/*
 * Holds the settings of a joint between two objects as attributes and hands them out; nothing here
 * moves or joins the objects. The constructors connect the member pointers through one shared
 * table, and the accessors read the current attribute values at each call, so a changed link or
 * speed shows at the next read.
 */
#include "schema/ZQModelLinker.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQAttributeObject.h"

const ZQAttributeTable& ZQBaseModelLinker::attributeTable() {
    using C = ZQBaseModelLinker;
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeObject>("Object A").bind(&C::m_objectA),
        zqattr::of<ZQAttributeObject>("Object B").bind(&C::m_objectB),
        zqattr::real("Speed").bind(&C::m_speed),
        zqattr::real("Torque", 200.0f).bind(&C::m_torque),
        zqattr::boolean("Button Activated").bind(&C::m_buttonActivated),
    };
    return table;
}

ZQBaseModelLinker::ZQBaseModelLinker(const std::string& name) : ZQModel(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelLinker::ZQBaseModelLinker(const ZQBaseModelLinker& source) : ZQModel(source) {
    // Binding gives the copy pointers to its own attributes; they are null until then, and the
    // accessors do not test for that.
    bindAttributes(this, attributeTable());
}

std::shared_ptr<ZQModelObject> ZQBaseModelLinker::objectA() const { return m_objectA->value(); }
std::shared_ptr<ZQModelObject> ZQBaseModelLinker::objectB() const { return m_objectB->value(); }
float ZQBaseModelLinker::speed() const { return m_speed->value(); }
float ZQBaseModelLinker::torque() const { return m_torque->value(); }
bool ZQBaseModelLinker::isButtonActivated() const { return m_buttonActivated->value(); }
