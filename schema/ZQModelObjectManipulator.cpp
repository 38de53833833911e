/*
 * Fills two setting pointers from one static attribute table and reads their current values
 * through them; both constructors must run that table before a getter is called.
 */
#include "schema/ZQModelObjectManipulator.h"

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"

const ZQAttributeTable& ZQModelObjectManipulator::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::real("Sensitivity").bind(&ZQModelObjectManipulator::m_sensitivity),
        zqattr::option("Control Style").bind(&ZQModelObjectManipulator::m_controlStyle),
    };
    return table;
}

ZQModelObjectManipulator::ZQModelObjectManipulator(const std::string& name) : ZQModelObject(name) {
    declareAttributes(this, attributeTable());
}

// The member pointers start null in the copy, not as the source's, so they are bound here to the
// attributes of this object.
ZQModelObjectManipulator::ZQModelObjectManipulator(const ZQModelObjectManipulator& source) : ZQModelObject(source) {
    bindAttributes(this, attributeTable());
}

float ZQModelObjectManipulator::sensitivity() const { return m_sensitivity->value(); }

const std::string& ZQModelObjectManipulator::controlStyle() const { return m_controlStyle->value(); }
