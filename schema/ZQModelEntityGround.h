#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelEntity.h"

// The ground plane of a 3D scene: whether there is one ("kNoGround" hides it), whether it
// is textured ("kNoTexture"), its colour, texture repetition and offset, and its size or
// infinity.
class ZQModelEntityGround : public ZQModelEntity {
    ZQ_MODEL_IDENTITY(ZQModelEntityGround, ZQModelEntity)

public:
    explicit ZQModelEntityGround(const std::string& name);
    ZQModelEntityGround(const ZQModelEntityGround& source);
    static std::shared_ptr<ZQModelEntityGround> create(const std::string& name = "Ground") {
        return zqMakeModel<ZQModelEntityGround>(name);
    }

    std::string groundType() const { return m_groundType->value(); }
    float length() const { return m_length->value(); }
    float width() const { return m_width->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_groundType = nullptr;
    ZQAttributeSprite* m_texture = nullptr;
    ZQAttributeFloat* m_length = nullptr;
    ZQAttributeFloat* m_width = nullptr;
};
