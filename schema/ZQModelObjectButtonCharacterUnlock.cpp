/*
 * Declares the settings of a character-unlock button in one table and reads them back through
 * bound members. A new button declares the table's attributes, while a copy binds its own members
 * to them.
 */
#include "schema/ZQModelObjectButtonCharacterUnlock.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeStringList.h"

const ZQAttributeTable& ZQBaseModelObjectButtonCharacterUnlock::attributeTable() {
    using C = ZQBaseModelObjectButtonCharacterUnlock;
    static const ZQAttributeTable table = {
        zqattr::option("Character").bind(&C::m_character),
        zqattr::boolean("Show When Selected").bind(&C::m_showWhenSelected),
    };
    return table;
}

ZQBaseModelObjectButtonCharacterUnlock::ZQBaseModelObjectButtonCharacterUnlock(const std::string& name)
    : ZQModelObjectButton(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelObjectButtonCharacterUnlock::ZQBaseModelObjectButtonCharacterUnlock(
    const ZQBaseModelObjectButtonCharacterUnlock& source)
    : ZQModelObjectButton(source) {
    // The member pointers are not taken from the source: they start null in the copy and are set
    // here, after the base part has been copied.
    bindAttributes(this, attributeTable());
}

const std::string& ZQBaseModelObjectButtonCharacterUnlock::character() const { return m_character->value(); }

bool ZQBaseModelObjectButtonCharacterUnlock::showWhenSelected() const { return m_showWhenSelected->value(); }
