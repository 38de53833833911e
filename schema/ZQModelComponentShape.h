#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQModelComponent.h"

// A collision shape of a 3D entity ("kCubeShape", "kSphereShape", "kCylinderShape", or
// "kMeshShape" and "kHullShape" made from "Collision Mesh") with its placement relative to
// the entity. The base of the physics and collision models; a plain shape has no component
// of its own.
class ZQModelComponentShape : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentShape, ZQModelComponent)

public:
    explicit ZQModelComponentShape(const std::string& name);
    ZQModelComponentShape(const ZQModelComponentShape& source);
    static std::shared_ptr<ZQModelComponentShape> create(const std::string& name = "Shape") {
        return zqMakeModel<ZQModelComponentShape>(name);
    }

    std::shared_ptr<ZQModelMesh> collisionMesh() const { return m_collisionMesh->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeMesh* m_collisionMesh = nullptr;
};
