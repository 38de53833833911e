/*
 * Sets up a gate's one attribute and builds a separate physics box for each gate, new or copied.
 */
#include "schema/ZQModelObjectGatekeeper.h"

#include "model/ZQAttributeFloat.h"
#include "schema/ZQBoxPolygon.h"

namespace {

// Serves as both outline and content size, so a change here moves the two together.
const cocos2d::Size kGatekeeperBoxSize(60.0f, 60.0f);

}  // namespace

const ZQAttributeTable& ZQModelObjectGatekeeper::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::real("Passed Amount", 1.0f).bind(&ZQModelObjectGatekeeper::m_passedAmount),
    };
    return table;
}

ZQModelObjectGatekeeper::ZQModelObjectGatekeeper(const std::string& name)
    : ZQModelObjectAsset(name), m_polygon(zqMakeBoxPolygon(kGatekeeperBoxSize)) {
    declareAttributes(this, attributeTable());
}

ZQModelObjectGatekeeper::ZQModelObjectGatekeeper(const ZQModelObjectGatekeeper& source)
    : ZQModelObjectAsset(source), m_polygon(zqMakeBoxPolygon(kGatekeeperBoxSize)) {
    // Fills m_passedAmount, which is still nullptr in a copy and which passedAmount() dereferences
    // without a test.
    bindAttributes(this, attributeTable());
}

float ZQModelObjectGatekeeper::passedAmount() const { return m_passedAmount->value(); }

cocos2d::Size ZQModelObjectGatekeeper::contentSize(float /*time*/) const { return kGatekeeperBoxSize; }
