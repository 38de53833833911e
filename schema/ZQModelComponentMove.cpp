/*
 * Declares a movement component's attributes, gives a new one a polygon of its own as collision
 * shape, and reads the affected asset's number. When loading puts another shape in place, the
 * polygon is removed from the controller.
 */
#include "schema/ZQModelComponentMove.h"

#include "model/ZQModelController.h"
#include "schema/ZQReadInteger.h"

const ZQAttributeTable& ZQBaseModelComponentMove::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeShape>("Collision Shape").bind(&ZQBaseModelComponentMove::m_collisionShape),
        zqattr::of<ZQAttributeAnimation>("Animation"),
        zqattr::of<ZQAttributeSound>("Sound"),
        zqattr::boolean("Activate On Release"),
        zqattr::boolean("Forced Switch Button"),
        zqattr::point("Linear Velocity").emptyAllowed(true).bind(&ZQBaseModelComponentMove::m_linearVelocity),
        zqattr::real("Angular Velocity").emptyAllowed(true).bind(&ZQBaseModelComponentMove::m_angularVelocity),
        zqattr::option("Mathematical Operation"),
        zqattr::option("Event"),
        zqattr::option("Affected asset").bind(&ZQBaseModelComponentMove::m_affectedAsset),
        zqattr::real("Timeout"),
    };
    return table;
}

ZQBaseModelComponentMove::ZQBaseModelComponentMove(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
    // Needs the field that declareAttributes has just bound; the copy constructor makes no
    // polygon.
    m_collisionShape->setValue(ZQModelPolygon::create(""));
}

ZQBaseModelComponentMove::ZQBaseModelComponentMove(const ZQBaseModelComponentMove& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}

// Text such as "5" is parsed to 5 at each call, so the result follows the attribute.
int ZQBaseModelComponentMove::affectedAsset() const { return zqReadInteger(m_affectedAsset->value()); }

void ZQBaseModelComponentMove::unpackConnections(ZQPackContext& context) {
    // Must be read first: after the base call the attribute may already hold the loaded shape, and
    // the polygon could no longer be told from it.
    auto defaultShape = m_collisionShape->value();
    ZQModelComponent::unpackConnections(context);
    // The polygon is removed only when there was one and the attribute now holds something else,
    // an empty value included.
    if (defaultShape && m_collisionShape->value() != defaultShape)
        ZQModelController::getInstance()->removeModel(defaultShape);
}
