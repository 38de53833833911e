#pragma once

#include <algorithm>

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeUInt.h"
#include "schema/ZQModelComponent.h"

// The parameters of the post-effect chain's separable Gaussian blur. "Passets Count" (the
// data's spelling) is the number of horizontal-and-vertical pass pairs, "Blur Size" the
// number of kernel weights.
class ZQModelComponentGaussianBlurEffect : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentGaussianBlurEffect, ZQModelComponent)

public:
    explicit ZQModelComponentGaussianBlurEffect(const std::string& name);
    ZQModelComponentGaussianBlurEffect(const ZQModelComponentGaussianBlurEffect& source);
    static std::shared_ptr<ZQModelComponentGaussianBlurEffect> create(const std::string& name = "Gaussian Blur") {
        return zqMakeModel<ZQModelComponentGaussianBlurEffect>(name);
    }

    // The data may hold any count up to 4294967295, and each count sizes GPU work every
    // frame: the accessors that the blur reads bound them, while the attributes keep the
    // values as stored.
    static constexpr unsigned kMaxPassesCount = 32;
    static constexpr unsigned kMaxBlurSize = 32;
    unsigned passesCount() const { return std::min(m_passesCount->value(), kMaxPassesCount); }
    unsigned blurSize() const { return std::min(m_blurSize->value(), kMaxBlurSize); }
    cocos2d::Vec2 horizontalOffset() const { return m_horizontalOffset->value(); }
    cocos2d::Vec2 verticalOffset() const { return m_verticalOffset->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeUInt* m_passesCount = nullptr;
    ZQAttributeUInt* m_blurSize = nullptr;
    ZQAttributePoint* m_horizontalOffset = nullptr;
    ZQAttributePoint* m_verticalOffset = nullptr;
};
