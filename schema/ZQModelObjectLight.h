#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectAsset.h"

class ZQAttributeBool;
class ZQAttributeColor;
class ZQAttributeFloat;
class ZQModelPolygon;

// A light of a 2D world: a disc of "Radius" in "Color" (0-255 per component), which with
// "Cast Shadow" casts the shadows of the physics bodies within its reach. Its physics
// outline is a 10 by 10 box it keeps for itself.
class ZQBaseModelObjectLight : public ZQModelObjectAsset {
public:
    explicit ZQBaseModelObjectLight(const std::string& name);
    // The copy gets a box of its own.
    ZQBaseModelObjectLight(const ZQBaseModelObjectLight& source);

    float radius() const;
    const cocos2d::Color4F& color() const;
    bool castShadow() const;

    std::shared_ptr<ZQModelPolygon> collisionShape() const override { return m_polygon; }
    cocos2d::Size contentSize(float time) const override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_radius = nullptr;
    ZQAttributeColor* m_color = nullptr;
    ZQAttributeBool* m_castShadow = nullptr;
    std::shared_ptr<ZQModelPolygon> m_polygon;
};

class ZQModelObjectLight : public ZQBaseModelObjectLight {
    ZQ_MODEL_IDENTITY(ZQModelObjectLight, ZQBaseModelObjectLight)

public:
    explicit ZQModelObjectLight(const std::string& name) : ZQBaseModelObjectLight(name) {}
    ZQModelObjectLight(const ZQModelObjectLight& source) = default;
    static std::shared_ptr<ZQModelObjectLight> create(const std::string& name = "Light") {
        return zqMakeModel<ZQModelObjectLight>(name);
    }
};
