#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelComponentShape.h"

// A rigid body in the 3D physics world, with the shape of its base: its kind ("Object
// Type"), what it collides with, its material and mass, and the factors that lock its
// axes. "Created" and "Collide" report its start and its contacts.
class ZQModelComponentPhysics3D : public ZQModelComponentShape {
    ZQ_MODEL_IDENTITY(ZQModelComponentPhysics3D, ZQModelComponentShape)

public:
    explicit ZQModelComponentPhysics3D(const std::string& name);
    ZQModelComponentPhysics3D(const ZQModelComponentPhysics3D& source);
    static std::shared_ptr<ZQModelComponentPhysics3D> create(const std::string& name = "Physics") {
        return zqMakeModel<ZQModelComponentPhysics3D>(name);
    }

    // "kNone" 0, "kStatic" 1, "kDynamic" 2, "kKinematic" 3; any other text 0.
    int objectType() const;
    // Whether the model describes a body: static, dynamic or kinematic.
    bool isPhysicsObject() const { return objectType() != 0; }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_objectType = nullptr;
};
