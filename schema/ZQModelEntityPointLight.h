#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQBaseModelEntityLight.h"

// A light that shines in every direction from the entity's position, as far as "Range".
class ZQModelEntityPointLight : public ZQBaseModelEntityLight {
    ZQ_MODEL_IDENTITY(ZQModelEntityPointLight, ZQBaseModelEntityLight)

public:
    explicit ZQModelEntityPointLight(const std::string& name);
    ZQModelEntityPointLight(const ZQModelEntityPointLight& source);
    static std::shared_ptr<ZQModelEntityPointLight> create(const std::string& name = "Point Light") {
        return zqMakeModel<ZQModelEntityPointLight>(name);
    }

    float range() const { return m_range->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_range = nullptr;
};
