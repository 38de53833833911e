#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQModelComponent.h"

// Drives the velocities of its entity's body for "Duration" seconds after each "Enabled"
// signal; signals on the velocity inputs set the body's velocities at once.
class ZQModelComponentPhysics3DMove : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentPhysics3DMove, ZQModelComponent)

public:
    explicit ZQModelComponentPhysics3DMove(const std::string& name);
    ZQModelComponentPhysics3DMove(const ZQModelComponentPhysics3DMove& source);
    static std::shared_ptr<ZQModelComponentPhysics3DMove> create(const std::string& name = "Move") {
        return zqMakeModel<ZQModelComponentPhysics3DMove>(name);
    }

    cocos2d::Vec3 linearVelocity() const { return m_linearVelocity->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeVector3D* m_linearVelocity = nullptr;
};
