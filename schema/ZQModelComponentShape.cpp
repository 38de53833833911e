/*
 * Declares a shape's kind, mesh and placement, for plain shapes and for the models derived from
 * them. "Scale" starts at 1 on each axis, which leaves a new shape's size unchanged.
 */
#include "schema/ZQModelComponentShape.h"

const ZQAttributeTable& ZQModelComponentShape::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::option("Collision Shape"),
        zqattr::of<ZQAttributeMesh>("Collision Mesh").bind(&ZQModelComponentShape::m_collisionMesh),
        zqattr::vector3("Position"),
        zqattr::vector3("Rotation"),
        zqattr::vector3("Scale", 1.0f, 1.0f, 1.0f),
        zqattr::boolean("Shape Always Visible"),
    };
    return table;
}

ZQModelComponentShape::ZQModelComponentShape(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

// Gives the copy its own m_collisionMesh, which collisionMesh() dereferences without a check.
ZQModelComponentShape::ZQModelComponentShape(const ZQModelComponentShape& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
