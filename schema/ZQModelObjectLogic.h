#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectAsset.h"

class ZQAttributeFloat;
class ZQAttributePoint;
class ZQAttributeStringList;
class ZQModelPolygon;
class ZQModelSound;

// An area of a 2D world that changes the position, rotation, scale or velocities of the
// objects of one asset ("Affected asset", an id as decimal text) that touch it, adding,
// multiplying or replacing ("Affect operation" "kAdd", "kMultiply", "kReplace"). Each
// modifier may be empty, axis by axis; an empty one takes no part. The area is a 60 by 60
// box the object keeps for itself.
class ZQBaseModelObjectLogic : public ZQModelObjectAsset {
public:
    explicit ZQBaseModelObjectLogic(const std::string& name);
    // The copy gets a box of its own.
    ZQBaseModelObjectLogic(const ZQBaseModelObjectLogic& source);

    // The leading decimal number of "Affected asset", 0 without one.
    int affectedAssetId() const;
    bool hasPositionModifierX() const;
    bool hasPositionModifierY() const;
    bool hasRotationModifier() const;
    bool hasScaleModifierX() const;
    bool hasScaleModifierY() const;
    bool hasLinearVelocityModifierX() const;
    bool hasLinearVelocityModifierY() const;
    // Whether either axis of "Linear Velocity Modifier" takes part.
    bool hasLinearVelocityModifier() const;
    bool hasAngularVelocityModifier() const;

    std::shared_ptr<ZQModelPolygon> collisionShape() const override { return m_polygon; }
    cocos2d::Size contentSize(float time) const override;
    std::shared_ptr<ZQModelSound> idleSound() const override { return nullptr; }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributePoint* m_positionModifier = nullptr;
    ZQAttributeFloat* m_rotationModifier = nullptr;
    ZQAttributePoint* m_scaleModifier = nullptr;
    ZQAttributePoint* m_linearVelocityModifier = nullptr;
    ZQAttributeFloat* m_angularVelocityModifier = nullptr;
    ZQAttributeStringList* m_affectedAsset = nullptr;
    std::shared_ptr<ZQModelPolygon> m_polygon;
};

class ZQModelObjectLogic : public ZQBaseModelObjectLogic {
    ZQ_MODEL_IDENTITY(ZQModelObjectLogic, ZQBaseModelObjectLogic)

public:
    explicit ZQModelObjectLogic(const std::string& name) : ZQBaseModelObjectLogic(name) {}
    ZQModelObjectLogic(const ZQModelObjectLogic& source) = default;
    static std::shared_ptr<ZQModelObjectLogic> create(const std::string& name = "Transform") {
        return zqMakeModel<ZQModelObjectLogic>(name);
    }
};
