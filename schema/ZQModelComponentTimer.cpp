/*
 * Declares the period and the two outputs, and binds the period alone, which randomizedTimer()
 * reads.
 */
#include "schema/ZQModelComponentTimer.h"

const ZQAttributeTable& ZQModelComponentTimer::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Timeout").output(),
        zqattr::real("Timer").withFlags(1).bind(&ZQModelComponentTimer::m_timer),
        zqattr::real("Time").output(),
    };
    return table;
}

ZQModelComponentTimer::ZQModelComponentTimer(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

// m_timer is null in a copy until this binding, and randomizedTimer() does not check it.
ZQModelComponentTimer::ZQModelComponentTimer(const ZQModelComponentTimer& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
