/*
 * Declares the inputs and settings of the timed velocity drive. Only "Linear Velocity" is bound to
 * a member, the one that linearVelocity() reads.
 */
#include "schema/ZQModelComponentPhysics3DMove.h"

const ZQAttributeTable& ZQModelComponentPhysics3DMove::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Enabled").input(),
        zqattr::boolean("Affected Direction"),
        zqattr::vector3("Linear Velocity").input().bind(&ZQModelComponentPhysics3DMove::m_linearVelocity),
        zqattr::vector3("Angular Velocity").input(),
        zqattr::real("Duration"),
    };
    return table;
}

ZQModelComponentPhysics3DMove::ZQModelComponentPhysics3DMove(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

// The initializer list leaves m_linearVelocity null, and linearVelocity() dereferences it
// unchecked, so the copy has to bind it here.
ZQModelComponentPhysics3DMove::ZQModelComponentPhysics3DMove(const ZQModelComponentPhysics3DMove& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
