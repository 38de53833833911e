/*
 * Declares the settings of a trail of copies and turns a copy count held as a float into a bounded
 * int.
 */
#include "schema/ZQModelComponentFollow.h"

const ZQAttributeTable& ZQModelComponentFollow::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::option("Model To Copy").bind(&ZQModelComponentFollow::m_modelToCopy),
        zqattr::real("Copies").input().bind(&ZQModelComponentFollow::m_copies),
        zqattr::real("Space"),
        // An animation-curve component linked here by its "Output" scales the copies by
        // their index.
        zqattr::port("Curve", 1),
    };
    return table;
}

ZQModelComponentFollow::ZQModelComponentFollow(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentFollow::ZQModelComponentFollow(const ZQModelComponentFollow& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}

int ZQModelComponentFollow::copyCount(float copies) {
    // The negated test also catches NaN, for which copies > 0 is false.
    if (!(copies > 0)) return 0;
    // The bound is tested before the cast, as casting a float beyond the range of int is
    // undefined; 300 gives 256, 3.9 gives 3 and 0.5 gives 0.
    return copies >= static_cast<float>(kMaxCopies) ? kMaxCopies : static_cast<int>(copies);
}
