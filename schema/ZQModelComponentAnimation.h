#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeInt.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelComponent.h"

// A 2D frame animation shown in a 3D scene, flat, upright or as a billboard; its depth is
// its sprite's z ("3D Mode") or "Depth Order".
class ZQModelComponentAnimation : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentAnimation, ZQModelComponent)

public:
    explicit ZQModelComponentAnimation(const std::string& name);
    ZQModelComponentAnimation(const ZQModelComponentAnimation& source);
    static std::shared_ptr<ZQModelComponentAnimation> create(const std::string& name = "Animation") {
        return zqMakeModel<ZQModelComponentAnimation>(name);
    }

    std::shared_ptr<ZQModelAnimation> animation() const { return m_animation->value(); }
    int depthOrder() const { return m_depthOrder->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeAnimation* m_animation = nullptr;
    ZQAttributeInt* m_depthOrder = nullptr;
};
