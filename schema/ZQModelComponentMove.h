#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeShape.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelComponent.h"

// Changes a 2D asset's velocity on an input, a collision or the start ("Event"): each
// velocity part that is set (not empty) is added to ("kAdd"), multiplied with
// ("kMultiply") or put in place of the asset's current one, with its own collision shape,
// animation and sound meanwhile. A new move sets no velocity part and has an unnamed
// polygon of its own as its shape.
class ZQBaseModelComponentMove : public ZQModelComponent {
public:
    explicit ZQBaseModelComponentMove(const std::string& name);
    ZQBaseModelComponentMove(const ZQBaseModelComponentMove& source);

    const cocos2d::Vec2& linearVelocity() const { return m_linearVelocity->value(); }
    // Each velocity part counts only when set: not empty, or emptiness not allowed.
    bool hasLinearVelocityX() const { return !m_linearVelocity->isXEmpty(); }
    bool hasLinearVelocityY() const { return !m_linearVelocity->isYEmpty(); }
    float angularVelocity() const { return m_angularVelocity->value(); }
    bool hasAngularVelocity() const { return !m_angularVelocity->isEmpty(); }
    // "Affected asset" read as a decimal number (0 when it holds none).
    int affectedAsset() const;

    // Once the data names a collision shape of its own, the polygon made for a new model
    // leaves the controller.
    void unpackConnections(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeShape* m_collisionShape = nullptr;
    ZQAttributePoint* m_linearVelocity = nullptr;
    ZQAttributeFloat* m_angularVelocity = nullptr;
    ZQAttributeStringList* m_affectedAsset = nullptr;
};

// The advanced move as the registry makes it.
class ZQModelComponentMove : public ZQBaseModelComponentMove {
    ZQ_MODEL_IDENTITY(ZQModelComponentMove, ZQBaseModelComponentMove)

public:
    explicit ZQModelComponentMove(const std::string& name) : ZQBaseModelComponentMove(name) {}
    ZQModelComponentMove(const ZQModelComponentMove& source) = default;
    static std::shared_ptr<ZQModelComponentMove> create(const std::string& name = "Advanced Move") {
        return zqMakeModel<ZQModelComponentMove>(name);
    }
};
