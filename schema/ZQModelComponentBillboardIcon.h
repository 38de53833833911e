#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelComponent.h"

// An icon kept with its 3D entity: its image, position and scale. No component is built
// from it.
class ZQModelComponentBillboardIcon : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentBillboardIcon, ZQModelComponent)

public:
    explicit ZQModelComponentBillboardIcon(const std::string& name);
    ZQModelComponentBillboardIcon(const ZQModelComponentBillboardIcon& source);
    static std::shared_ptr<ZQModelComponentBillboardIcon> create(const std::string& name = "Billboard Icon") {
        return zqMakeModel<ZQModelComponentBillboardIcon>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeSprite* m_texture = nullptr;
};
