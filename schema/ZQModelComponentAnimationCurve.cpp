/*
 * Declares the ports and settings of a curve player from one table; only "Duration" is bound to a
 * field, which durationSeconds reads.
 */
#include "schema/ZQModelComponentAnimationCurve.h"

const ZQAttributeTable& ZQModelComponentAnimationCurve::attributeTable() {
    // The default of 100 frames gives a play of about 3.33 s.
    static const ZQAttributeTable table = {
        zqattr::real("Out").output(),
        zqattr::vector3("3D").output(),
        zqattr::integer("Duration", 100).bind(&ZQModelComponentAnimationCurve::m_duration),
        zqattr::boolean("Play").input(),
        zqattr::boolean("Looped"),
        zqattr::port("Output", 2),
    };
    return table;
}

ZQModelComponentAnimationCurve::ZQModelComponentAnimationCurve(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentAnimationCurve::ZQModelComponentAnimationCurve(const ZQModelComponentAnimationCurve& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
