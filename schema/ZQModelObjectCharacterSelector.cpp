/*
 * Declares the character chooser's settings and reads back the label's visibility and font. A new
 * chooser declares the table's attributes, and a copy binds to them.
 */
#include "schema/ZQModelObjectCharacterSelector.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQReadInteger.h"

const ZQAttributeTable& ZQBaseModelObjectCharacterSelector::attributeTable() {
    using C = ZQBaseModelObjectCharacterSelector;
    // Entries without a bind still declare their attribute, but no member points to it, so this
    // class has no accessor for it. Such an entry needs a bind and a member before an accessor can
    // read it.
    static const ZQAttributeTable table = {
        zqattr::boolean("Label Visibility", true).bind(&C::m_labelVisibility),
        zqattr::real("Label Vertical Spacing", 100.0f),
        zqattr::option("Label Name").bind(&C::m_labelName),
        zqattr::of<ZQAttributeAnimation>("Unlock Button"),
        zqattr::of<ZQAttributeSound>("Unlock Yes"),
        zqattr::of<ZQAttributeSound>("Unlock No"),
        zqattr::of<ZQAttributeAnimation>("Unlock Suggestion"),
        zqattr::real("Spread", 100.0f),
    };
    return table;
}

ZQBaseModelObjectCharacterSelector::ZQBaseModelObjectCharacterSelector(const std::string& name)
    : ZQModelObject(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelObjectCharacterSelector::ZQBaseModelObjectCharacterSelector(
    const ZQBaseModelObjectCharacterSelector& source)
    : ZQModelObject(source) {
    bindAttributes(this, attributeTable());
}

bool ZQBaseModelObjectCharacterSelector::labelVisibility() const { return m_labelVisibility->value(); }

// The option text holds an id, not a font's name: "12" gives 12.
int ZQBaseModelObjectCharacterSelector::labelFontId() const { return zqReadInteger(m_labelName->value()); }
