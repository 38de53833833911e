/*
 * Adds the rigid-body attributes to those of the shape base and turns the stored object type into
 * a number. The base constructors run first and handle the shape's own table, so the constructors
 * here declare or bind just the rows of this class.
 */
#include "schema/ZQModelComponentPhysics3D.h"

const ZQAttributeTable& ZQModelComponentPhysics3D::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::option("Object Type").canOverride().bind(&ZQModelComponentPhysics3D::m_objectType),
        zqattr::boolean("Created").output(),
        zqattr::option("Affected Asset").canOverride(),
        zqattr::real("Friction", 0.5f).min(0),
        zqattr::real("Restitution", 0.1f).min(0),
        zqattr::real("Mass", 1.0f).min(0),
        zqattr::vector3("Position Factor", 1.0f, 1.0f, 1.0f),
        zqattr::vector3("Rotation Factor", 1.0f, 1.0f, 1.0f),
        zqattr::boolean("Always Active"),
        zqattr::boolean("Collide").output(),
    };
    return table;
}

ZQModelComponentPhysics3D::ZQModelComponentPhysics3D(const std::string& name) : ZQModelComponentShape(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentPhysics3D::ZQModelComponentPhysics3D(const ZQModelComponentPhysics3D& source) : ZQModelComponentShape(source) {
    bindAttributes(this, attributeTable());
}

int ZQModelComponentPhysics3D::objectType() const {
    // The index of the matching text is the code, so the order matters and the loop bound must
    // follow the array's length: "kDynamic" misses at 0 and 1 and returns 2.
    static const char* const kTypes[] = {"kNone", "kStatic", "kDynamic", "kKinematic"};
    for (int code = 0; code < 4; ++code)
        if (m_objectType->value() == kTypes[code]) return code;
    return 0;
}
