/*
 * Declares an operator choice, two number inputs and one output.
 */
#include "schema/ZQModelComponentMath.h"

// The output's name is a single space, so a lookup by name must pass exactly that character.
const ZQAttributeTable& ZQModelComponentMath::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::option("Operators").bind(&ZQModelComponentMath::m_operators),
        zqattr::real("A").input(),
        zqattr::real("B").input(),
        zqattr::real(" ").output(),
    };
    return table;
}

ZQModelComponentMath::ZQModelComponentMath(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentMath::ZQModelComponentMath(const ZQModelComponentMath& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
