#pragma once

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelEntity.h"

// A border of the level path: its kind ("Border Type"; the path treats 0 and 1 specially),
// its index, how the path is drawn up to it ("Draw Shape") and a texture. Older data's
// "Draw Path" false reads as "Draw Shape" "kNone".
class ZQModelLevelBorder : public ZQModelEntity {
    ZQ_MODEL_IDENTITY(ZQModelLevelBorder, ZQModelEntity)

public:
    explicit ZQModelLevelBorder(const std::string& name);
    ZQModelLevelBorder(const ZQModelLevelBorder& source);
    static std::shared_ptr<ZQModelLevelBorder> create(const std::string& name = "") {
        return zqMakeModel<ZQModelLevelBorder>(name);
    }

    int borderType() const { return m_borderType->value(); }
    int borderIndex() const { return m_borderIndex->value(); }
    std::string drawShape() const { return m_drawShape->value(); }
    // Empty when none is set.
    std::shared_ptr<ZQModelSpriteContainer> texture() const { return m_texture->value(); }

    // Border types 0 and 1 have the fixed indexes 0 and 255; older data's "Draw Path"
    // false becomes "Draw Shape" "kNone".
    void unpackAttributes(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeBool* m_drawPath = nullptr;
    ZQAttributeInt* m_borderType = nullptr;
    ZQAttributeInt* m_borderIndex = nullptr;
    ZQAttributeStringList* m_drawShape = nullptr;
    ZQAttributeSprite* m_texture = nullptr;
};
