/*
 * Declares a border's attributes and, after they are unpacked, brings them into agreement: the
 * border type can dictate the index, and an old drawing flag is turned into a shape.
 */
#include "schema/ZQModelLevelBorder.h"

const ZQAttributeTable& ZQModelLevelBorder::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Draw Path", true).bind(&ZQModelLevelBorder::m_drawPath),
        zqattr::integer("Border Type", 2).bind(&ZQModelLevelBorder::m_borderType),
        zqattr::integer("Border Index").bind(&ZQModelLevelBorder::m_borderIndex),
        zqattr::option("Draw Shape").bind(&ZQModelLevelBorder::m_drawShape),
        zqattr::of<ZQAttributeSprite>("Texture").bind(&ZQModelLevelBorder::m_texture),
    };
    return table;
}

ZQModelLevelBorder::ZQModelLevelBorder(const std::string& name) : ZQModelEntity(name) {
    declareAttributes(this, attributeTable());
    m_texture->setExcludedFromAtlas(true);
    m_texture->setSecondaryFlag(false);
}

ZQModelLevelBorder::ZQModelLevelBorder(const ZQModelLevelBorder& source) : ZQModelEntity(source) {
    bindAttributes(this, attributeTable());
}

void ZQModelLevelBorder::unpackAttributes(ZQPackContext& context) {
    ZQModelEntity::unpackAttributes(context);
    // Runs after the stored values are read, so it overrides them: type 1 with a stored index of 7
    // ends at 255, while the default type 2 keeps 7.
    if (borderType() == 0) m_borderIndex->setValue(0);
    else if (borderType() == 1) m_borderIndex->setValue(255);
    if (!m_drawPath->value()) {
        // Resetting the flag leaves "Draw Shape" as the sole record, so a shape chosen later is
        // not overwritten by "kNone" after the next save and load.
        m_drawPath->setValue(true);
        m_drawShape->setValue("kNone");
    }
}
