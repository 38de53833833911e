#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObject.h"

class ZQAttributeFloat;
class ZQAttributeSprite;
class ZQModelSpriteContainer;

// A parallax layer of the 2D game field: a picture repeated across the layer's width with
// "Tiling Offset" between copies, scrolled at "Speed" times the field's scroll.
// "Fixed Rotation" keeps the layer upright when the field rotates.
class ZQModelObjectBackground : public ZQModelObject {
    ZQ_MODEL_IDENTITY(ZQModelObjectBackground, ZQModelObject)

public:
    explicit ZQModelObjectBackground(const std::string& name);
    ZQModelObjectBackground(const ZQModelObjectBackground& source);
    static std::shared_ptr<ZQModelObjectBackground> create(const std::string& name = "Untitled") {
        return zqMakeModel<ZQModelObjectBackground>(name);
    }

    // The "Image" target.
    std::shared_ptr<ZQModelSpriteContainer> mainVisual() const override;
    float speed() const;
    float tilingOffset() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeSprite* m_image = nullptr;
    ZQAttributeFloat* m_speed = nullptr;
    ZQAttributeFloat* m_tilingOffset = nullptr;
};
