#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQBaseModelEntityLight.h"

// A cone of light from the entity's position along its rotation, as far as "Range",
// opening "Cut Off Angle" degrees.
class ZQModelEntitySpotLight : public ZQBaseModelEntityLight {
    ZQ_MODEL_IDENTITY(ZQModelEntitySpotLight, ZQBaseModelEntityLight)

public:
    explicit ZQModelEntitySpotLight(const std::string& name);
    ZQModelEntitySpotLight(const ZQModelEntitySpotLight& source);
    static std::shared_ptr<ZQModelEntitySpotLight> create(const std::string& name = "Spot Light") {
        return zqMakeModel<ZQModelEntitySpotLight>(name);
    }

    float range() const { return m_range->value(); }
    float cutOffAngle() const { return m_cutOffAngle->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_range = nullptr;
    ZQAttributeFloat* m_cutOffAngle = nullptr;
};
