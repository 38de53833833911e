#pragma once

#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelComponent.h"

// A mesh with its material on a 3D entity: texture, colour, lighting and shadow settings,
// and its placement relative to the entity ("Position" in units of 50 scene units,
// "Rotation" in Euler degrees, "Scale" times 50 per axis).
class ZQModelComponentAnimation3D : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentAnimation3D, ZQModelComponent)

public:
    explicit ZQModelComponentAnimation3D(const std::string& name);
    ZQModelComponentAnimation3D(const ZQModelComponentAnimation3D& source);
    static std::shared_ptr<ZQModelComponentAnimation3D> create(const std::string& name = "3D Model") {
        return zqMakeModel<ZQModelComponentAnimation3D>(name);
    }

    const cocos2d::Color4F& color() const { return m_color->value(); }
    std::string material() const { return m_material->value(); }
    std::shared_ptr<ZQModelMesh> mesh() const { return m_mesh->value(); }
    cocos2d::Vec3 position() const { return m_position->value(); }
    cocos2d::Vec3 rotation() const { return m_rotation->value(); }
    cocos2d::Vec3 scale() const { return m_scale->value(); }

    // Older data kept the mesh as a child: the first mesh child becomes "Mesh" and leaves
    // the children.
    void unpackConnections(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeSprite* m_texture = nullptr;
    ZQAttributeColor* m_color = nullptr;
    ZQAttributeMesh* m_mesh = nullptr;
    ZQAttributeStringList* m_material = nullptr;
    ZQAttributeVector3D* m_position = nullptr;
    ZQAttributeVector3D* m_rotation = nullptr;
    ZQAttributeVector3D* m_scale = nullptr;
};
