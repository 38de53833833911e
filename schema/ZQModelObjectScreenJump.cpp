/*
 * Supplies a screen jump's two settings and its fixed box. Both constructors build the box and
 * then fill the setting pointers from the static table, which the getters need.
 */
#include "schema/ZQModelObjectScreenJump.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQBoxPolygon.h"

namespace {

// One size serves both the physics outline and contentSize, so changing it alters the two
// together.
const cocos2d::Size kScreenJumpBox(60.0f, 60.0f);

}  // namespace

const ZQAttributeTable& ZQModelObjectScreenJump::attributeTable() {
    using C = ZQModelObjectScreenJump;
    static const ZQAttributeTable table = {
        zqattr::option("Function").bind(&C::m_function),
        zqattr::boolean("Pause Current World").bind(&C::m_pauseCurrentWorld),
    };
    return table;
}

ZQModelObjectScreenJump::ZQModelObjectScreenJump(const std::string& name)
    : ZQModelObjectAsset(name), m_polygon(zqMakeBoxPolygon(kScreenJumpBox)) {
    declareAttributes(this, attributeTable());
}

// A new box is built instead of copying the source's pointer, so the two objects never start with
// a shared outline.
ZQModelObjectScreenJump::ZQModelObjectScreenJump(const ZQModelObjectScreenJump& source)
    : ZQModelObjectAsset(source), m_polygon(zqMakeBoxPolygon(kScreenJumpBox)) {
    bindAttributes(this, attributeTable());
}

const std::string& ZQModelObjectScreenJump::function() const { return m_function->value(); }
bool ZQModelObjectScreenJump::pauseCurrentWorld() const { return m_pauseCurrentWorld->value(); }

cocos2d::Size ZQModelObjectScreenJump::contentSize(float /*time*/) const { return kScreenJumpBox; }
