/*
 * Declares the sound's trigger and playback settings, and binds the four that have getters;
 * "Enable" is an input without a member. "Volume" starts at 1, the top of its range from 0 to 1.
 */
#include "schema/ZQModelComponentSound.h"

const ZQAttributeTable& ZQModelComponentSound::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Enable").input(),
        zqattr::of<ZQAttributeSound>("Sound").bind(&ZQModelComponentSound::m_sound),
        zqattr::real("Volume", 1.0f).limits(0, 1).bind(&ZQModelComponentSound::m_volume),
        zqattr::boolean("Looped").bind(&ZQModelComponentSound::m_looped),
        zqattr::boolean("Overlapping", true).bind(&ZQModelComponentSound::m_overlapping),
    };
    return table;
}

ZQModelComponentSound::ZQModelComponentSound(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

// The base copy runs first, so the attributes are in place when the body binds to them.
ZQModelComponentSound::ZQModelComponentSound(const ZQModelComponentSound& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
