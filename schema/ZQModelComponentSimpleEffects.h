/*
 * Gives typed read access to the simple effect's parameters, which are held as attributes of the
 * model. The class itself stores only pointers to them, set by either constructor from one private
 * table. The getters go through these pointers at call time, so a changed attribute shows on the
 * next read.
 */
#pragma once

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelComponent.h"

// The parameters of the post-effect chain's simple effect: a convolution kernel with its
// offset, grey scale and pixelation.
class ZQModelComponentSimpleEffects : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentSimpleEffects, ZQModelComponent)

public:
    explicit ZQModelComponentSimpleEffects(const std::string& name);
    // Not defaulted, because a memberwise copy would take over the source's pointers and go on
    // reading the source's values.
    ZQModelComponentSimpleEffects(const ZQModelComponentSimpleEffects& source);
    static std::shared_ptr<ZQModelComponentSimpleEffects> create(const std::string& name = "Simple Effects") {
        return zqMakeModel<ZQModelComponentSimpleEffects>(name);
    }

    std::string kernelEffect() const { return m_kernelEffect->value(); }
    float kernelOffset() const { return m_kernelOffset->value(); }
    bool isGrayscale() const { return m_grayscale->value(); }
    cocos2d::Vec2 pixelateAmount() const { return m_pixelateAmount->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    // These four are null until a constructor's body has run, and the getters do not check them.
    ZQAttributeStringList* m_kernelEffect = nullptr;
    ZQAttributeFloat* m_kernelOffset = nullptr;
    ZQAttributeBool* m_grayscale = nullptr;
    ZQAttributePoint* m_pixelateAmount = nullptr;
};
