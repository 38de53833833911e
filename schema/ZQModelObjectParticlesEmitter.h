#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectAsset.h"

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributeGradient;
class ZQAttributePoint;
class ZQAttributeStringList;

// One emitter of a 2D particle system: the settings of one engine particle system. The
// float settings with a spread hand the spread to the engine as their variance; the start
// and end colours (and their variances) are the gradient stops at positions 0 and 1, on
// the 0-1 scale. The spread of the inherited "Position" spreads where particles start.
class ZQModelObjectParticlesEmitter : public ZQModelObjectAsset {
    ZQ_MODEL_IDENTITY(ZQModelObjectParticlesEmitter, ZQModelObjectAsset)

public:
    // Engine position types.
    enum PositionType { kPositionFree = 0, kPositionRelative = 1, kPositionGrouped = 2 };

    explicit ZQModelObjectParticlesEmitter(const std::string& name);
    ZQModelObjectParticlesEmitter(const ZQModelObjectParticlesEmitter& source);
    static std::shared_ptr<ZQModelObjectParticlesEmitter> create(const std::string& name = "") {
        return zqMakeModel<ZQModelObjectParticlesEmitter>(name);
    }

    // "Total Particles" truncated to a count (0 for negative values).
    unsigned totalParticles() const;
    float emissionRate() const;
    bool blendAdditive() const;
    float startSize() const;
    float startSizeVariance() const;
    float endSize() const;
    float endSizeVariance() const;
    float startSpin() const;
    float startSpinVariance() const;
    float endSpin() const;
    float endSpinVariance() const;
    const cocos2d::Vec2& gravity() const;
    float radialAcceleration() const;
    float radialAccelerationVariance() const;
    float speed() const;
    float speedVariance() const;
    float angle() const;
    float angleVariance() const;
    float life() const;
    float lifeVariance() const;
    // The stop at exactly that position; opaque black where there is none.
    cocos2d::Color4F colorAt(float position) const;
    cocos2d::Color4F colorVariationAt(float position) const;
    PositionType positionType() const;

    cocos2d::Size contentSize(float time) const override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_totalParticles = nullptr;
    ZQAttributeFloat* m_emissionRate = nullptr;
    ZQAttributeBool* m_blendAdditive = nullptr;
    ZQAttributeFloat* m_startSize = nullptr;
    ZQAttributeFloat* m_endSize = nullptr;
    ZQAttributeFloat* m_startSpin = nullptr;
    ZQAttributeFloat* m_endSpin = nullptr;
    ZQAttributePoint* m_gravity = nullptr;
    ZQAttributeFloat* m_radialAcceleration = nullptr;
    ZQAttributeFloat* m_speed = nullptr;
    ZQAttributeFloat* m_angle = nullptr;
    ZQAttributeFloat* m_life = nullptr;
    ZQAttributeGradient* m_color = nullptr;
    ZQAttributeGradient* m_colorVariation = nullptr;
    ZQAttributeStringList* m_positionType = nullptr;
};
