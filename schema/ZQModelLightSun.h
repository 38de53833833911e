#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQBaseModelEntityLight.h"

// The directional light of a 3D scene: its direction is the entity's "Rotation"; it adds
// an ambient colour for the lit materials and the reach and darkness of its shadows. Its
// colour is named "Light Color" rather than "Color".
class ZQModelLightSun : public ZQBaseModelEntityLight {
    ZQ_MODEL_IDENTITY(ZQModelLightSun, ZQBaseModelEntityLight)

public:
    explicit ZQModelLightSun(const std::string& name);
    ZQModelLightSun(const ZQModelLightSun& source);
    static std::shared_ptr<ZQModelLightSun> create(const std::string& name = "Sun") {
        return zqMakeModel<ZQModelLightSun>(name);
    }

    const cocos2d::Color4F& ambientColor() const { return m_ambientColor->value(); }
    float shadowDistance() const { return m_shadowDistance->value(); }
    float shadowIntensity() const { return m_shadowIntensity->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeColor* m_ambientColor = nullptr;
    ZQAttributeFloat* m_shadowDistance = nullptr;
    ZQAttributeFloat* m_shadowIntensity = nullptr;
};
