/*
 * Declares the slide's shape, animation, trigger and sound. The sound alone is bound to a member,
 * for slideSound().
 */
#include "schema/ZQModelComponentSlide.h"

const ZQAttributeTable& ZQModelComponentSlide::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeShape>("Collision Shape"),
        zqattr::of<ZQAttributeAnimation>("Animation"),
        zqattr::option("Event"),
        zqattr::of<ZQAttributeSound>("Slide Sound").bind(&ZQModelComponentSlide::m_slideSound),
    };
    return table;
}

ZQModelComponentSlide::ZQModelComponentSlide(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

// Without this bind m_slideSound would stay null in a copy, and slideSound() would dereference it.
ZQModelComponentSlide::ZQModelComponentSlide(const ZQModelComponentSlide& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
