/*
 * Sets up a jump's attributes and looks after the polygon a new jump gets as its collision shape:
 * the constructor makes it, and unpackConnections takes it out of the controller if loading
 * replaces it.
 */
#include "schema/ZQModelComponentIsoJump.h"

#include "model/ZQModelController.h"

const ZQAttributeTable& ZQBaseModelComponentIsoJump::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::point("Jump Velocity", 0.0f, 50.0f),
        zqattr::point("Jump Gravity", 0.0f, 100.0f),
        zqattr::real("Jump Speed", 1.0f),
        zqattr::real("Jump Duration", 0.75f),
        zqattr::real("Jump Timeout", 0.25f),
        zqattr::real("Jump Count", 1.0f),
        zqattr::boolean("Continuous Jump"),
        zqattr::boolean("Activate On Release"),
        zqattr::option("Event"),
        zqattr::boolean("Syncronize Animation"),
        zqattr::of<ZQAttributeShape>("Collision Shape").bind(&ZQBaseModelComponentIsoJump::m_collisionShape),
        zqattr::of<ZQAttributeAnimation>("Animation"),
        zqattr::of<ZQAttributeAnimation>("Ground"),
        zqattr::of<ZQAttributeSound>("Jump Sound"),
        zqattr::of<ZQAttributeSound>("Double Jump Sound"),
    };
    return table;
}

ZQBaseModelComponentIsoJump::ZQBaseModelComponentIsoJump(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
    // Must follow declareAttributes, as m_collisionShape is null until the table has been applied.
    m_collisionShape->setValue(ZQModelPolygon::create(""));
}

ZQBaseModelComponentIsoJump::ZQBaseModelComponentIsoJump(const ZQBaseModelComponentIsoJump& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}

void ZQBaseModelComponentIsoJump::unpackConnections(ZQPackContext& context) {
    // Taken before the base call, which may put another shape in the attribute.
    auto defaultShape = m_collisionShape->value();
    ZQModelComponent::unpackConnections(context);
    // If loading leaves polygon A in place, the values match and A stays; if the attribute then
    // holds B, or nothing, A is removed. An empty start removes nothing.
    if (defaultShape && m_collisionShape->value() != defaultShape)
        ZQModelController::getInstance()->removeModel(defaultShape);
}
