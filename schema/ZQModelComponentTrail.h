#pragma once

#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelComponent.h"

// A fading ribbon drawn behind a 3D entity from "Position" (in units of 50 scene units),
// "Width" wide, fading in "Fade" seconds, coloured and textured, with the blending of
// "Blending".
class ZQModelComponentTrail : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentTrail, ZQModelComponent)

public:
    explicit ZQModelComponentTrail(const std::string& name);
    ZQModelComponentTrail(const ZQModelComponentTrail& source);
    static std::shared_ptr<ZQModelComponentTrail> create(const std::string& name = "Trail") {
        return zqMakeModel<ZQModelComponentTrail>(name);
    }

    cocos2d::Color4F color() const { return m_color->value(); }
    cocos2d::Vec3 position() const { return m_position->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeVector3D* m_position = nullptr;
    ZQAttributeColor* m_color = nullptr;
    ZQAttributeSprite* m_texture = nullptr;
};
