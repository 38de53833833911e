/*
 * Declares a camera's attributes with their defaults and limits, and translates follow modes
 * stored by name into the numbers used now. The static table fills the member pointers in both
 * constructors, and the header's getters read through them. Unpacking runs the base class first
 * and then rewrites the two follow options in place.
 */
#include "schema/ZQModelCamera.h"

#include <utility>

const ZQAttributeTable& ZQModelCamera::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::option("Projection").bind(&ZQModelCamera::m_projection),
        zqattr::option("Position Follow").bind(&ZQModelCamera::m_positionFollow),
        zqattr::option("Rotation Follow").bind(&ZQModelCamera::m_rotationFollow),
        zqattr::real("Rotation Advance").bind(&ZQModelCamera::m_rotationAdvance),
        zqattr::real("Leaning Factor").bind(&ZQModelCamera::m_leaningFactor),
        zqattr::vector3("Follow Force", 1.0f, 1.0f, 1.0f).bind(&ZQModelCamera::m_followForce),
        zqattr::vector3("Follow Threshold").bind(&ZQModelCamera::m_followThreshold),
        zqattr::vector3("Follow Offset").bind(&ZQModelCamera::m_followOffset),
        zqattr::real("Field Of View", 60.0f).limits(10, 175).bind(&ZQModelCamera::m_fieldOfView),
        zqattr::real("Orthographic Scale", 1.0f).limits(0.01, 100).bind(&ZQModelCamera::m_orthographicScale),
        zqattr::real("Render Distance", 4000.0f).limits(100, 100000).bind(&ZQModelCamera::m_renderDistance),
        zqattr::real("Near Render Distance", 1.0f).limits(0, 5000).bind(&ZQModelCamera::m_nearRenderDistance),
    };
    return table;
}

ZQModelCamera::ZQModelCamera(const std::string& name) : ZQModelEntity(name) {
    declareAttributes(this, attributeTable());
}

// Only the base is copied, so the pointers start null and are bound to this camera's own
// attributes.
ZQModelCamera::ZQModelCamera(const ZQModelCamera& source) : ZQModelEntity(source) {
    bindAttributes(this, attributeTable());
}

namespace {

// Replaces a text found in the table's first column by its second column, silently.
template <size_t N>
void renameOption(ZQAttributeStringList* option, const std::pair<const char*, const char*> (&table)[N]) {
    // Stops at the first match, so a value is translated at most once. Text not in the first
    // column, such as a current "-2", is left as it is.
    for (const auto& [older, current] : table) {
        if (option->value() != older) continue;
        option->setValue(current, true);
        return;
    }
}

}  // namespace

void ZQModelCamera::unpackAttributes(ZQPackContext& context) {
    // Has to run first: the renaming below works on the values it unpacks.
    ZQModelEntity::unpackAttributes(context);
    // The two options need separate tables, because the same name or number differs between them:
    // "kCharacter" is "-2" for position but "-3" for rotation, where "-2" means "kPathHorizontal".
    static const std::pair<const char*, const char*> positionModes[] = {
        {"kNone", "0"}, {"kPath", "-1"}, {"kCharacter", "-2"}};
    static const std::pair<const char*, const char*> rotationModes[] = {
        {"kNone", "0"}, {"kPath", "-1"}, {"kPathHorizontal", "-2"}, {"kCharacter", "-3"}};
    renameOption(m_positionFollow, positionModes);
    renameOption(m_rotationFollow, rotationModes);
}
