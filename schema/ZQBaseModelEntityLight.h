#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQModelEntity.h"

// Base of the light entity models: a colour (0 to 255 per component) and an intensity.
// Not registered itself; the sun, point and spot lights are.
class ZQBaseModelEntityLight : public ZQModelEntity {
    ZQ_MODEL_IDENTITY(ZQBaseModelEntityLight, ZQModelEntity)

public:
    explicit ZQBaseModelEntityLight(const std::string& name);
    ZQBaseModelEntityLight(const ZQBaseModelEntityLight& source);

    const cocos2d::Color4F& color() const { return m_color->value(); }
    float intensity() const { return m_intensity->value(); }

protected:
    // The light's colour attribute, which a subclass may hold under another name.
    ZQAttributeColor* m_color = nullptr;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_intensity = nullptr;
};
