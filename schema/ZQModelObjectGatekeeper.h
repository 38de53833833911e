#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectAsset.h"

class ZQAttributeFloat;
class ZQModelPolygon;
class ZQModelSound;

// A gate of a 2D world that lets the character pass once "Passed Amount" is reached. Its
// physics outline is a 60 by 60 box it keeps for itself.
class ZQModelObjectGatekeeper : public ZQModelObjectAsset {
    ZQ_MODEL_IDENTITY(ZQModelObjectGatekeeper, ZQModelObjectAsset)

public:
    explicit ZQModelObjectGatekeeper(const std::string& name);
    // The copy gets a box of its own, as flags and logic objects do: a gate without an
    // outline would have no body in the world.
    ZQModelObjectGatekeeper(const ZQModelObjectGatekeeper& source);
    static std::shared_ptr<ZQModelObjectGatekeeper> create(const std::string& name = "Gatekeeper") {
        return zqMakeModel<ZQModelObjectGatekeeper>(name);
    }

    float passedAmount() const;

    std::shared_ptr<ZQModelPolygon> collisionShape() const override { return m_polygon; }
    cocos2d::Size contentSize(float time) const override;
    std::shared_ptr<ZQModelSound> idleSound() const override { return nullptr; }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_passedAmount = nullptr;
    std::shared_ptr<ZQModelPolygon> m_polygon;
};
