/*
 * Declares the joystick's two output values and its settings; only "Scale" and "Offest" are bound
 * to fields, since scale() and offset() read them.
 */
#include "schema/ZQModelComponentJoystick.h"

const ZQAttributeTable& ZQModelComponentJoystick::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::real("X").output(),
        zqattr::real("Y").output(),
        zqattr::point("Scale", 1.0f, 1.0f).bind(&ZQModelComponentJoystick::m_scale),
        zqattr::point("Offest").bind(&ZQModelComponentJoystick::m_offset),
        zqattr::option("Control Style"),
    };
    return table;
}

ZQModelComponentJoystick::ZQModelComponentJoystick(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentJoystick::ZQModelComponentJoystick(const ZQModelComponentJoystick& source) : ZQModelComponent(source) {
    // The fields start null in a copy too, so they are pointed at its own attributes here.
    bindAttributes(this, attributeTable());
}
