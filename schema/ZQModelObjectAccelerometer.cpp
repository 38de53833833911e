/*
 * Adds the two choices of a tilt control, its type and its active axes, to the manipulator it
 * derives from, and reports a fixed size. Both choices are handed out as text, so callers compare
 * strings.
 */
#include "schema/ZQModelObjectAccelerometer.h"

#include "model/ZQAttributeStringList.h"

namespace {

const cocos2d::Size kAccelerometerContentSize(60.0f, 60.0f);

}  // namespace

const ZQAttributeTable& ZQModelObjectAccelerometer::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::option("Control Type").bind(&ZQModelObjectAccelerometer::m_controlType),
        zqattr::option("Active Axes").bind(&ZQModelObjectAccelerometer::m_activeAxes),
    };
    return table;
}

ZQModelObjectAccelerometer::ZQModelObjectAccelerometer(const std::string& name) : ZQModelObjectManipulator(name) {
    declareAttributes(this, attributeTable());
}

ZQModelObjectAccelerometer::ZQModelObjectAccelerometer(const ZQModelObjectAccelerometer& source)
    : ZQModelObjectManipulator(source) {
    // Points the copy's members at its own attributes, since the accessors read them without a
    // null test.
    bindAttributes(this, attributeTable());
}

const std::string& ZQModelObjectAccelerometer::controlType() const { return m_controlType->value(); }

const std::string& ZQModelObjectAccelerometer::activeAxes() const { return m_activeAxes->value(); }

// The size is the same at any time and does not depend on a main visual, unlike the default of
// placed objects.
cocos2d::Size ZQModelObjectAccelerometer::contentSize(float /*time*/) const { return kAccelerometerContentSize; }
