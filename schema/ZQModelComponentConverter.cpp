/*
 * Declares four inputs, three outputs and one option for a converter; none is bound to a field, so
 * a copy has no pointers to set again and the defaulted copy constructor is enough.
 */
#include "schema/ZQModelComponentConverter.h"

const ZQAttributeTable& ZQModelComponentConverter::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::point("inPoint").input(),
        zqattr::real("inXFloat").input(),
        zqattr::real("inYFloat").input(),
        zqattr::real("inZFloat").input(),
        zqattr::real("outXFloat").output(),
        zqattr::real("outYFloat").output(),
        zqattr::vector3("out3D").output(),
        zqattr::option("Conversion"),
    };
    return table;
}

ZQModelComponentConverter::ZQModelComponentConverter(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
