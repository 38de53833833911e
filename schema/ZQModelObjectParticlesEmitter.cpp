/*
 * Turns a set of editable attributes into the plain numbers, colours and position type an engine
 * particle system takes. One static table names the attributes with their defaults and ties most
 * of them to member pointers, which the constructors fill and the getters read. A setting and its
 * variance come from the same attribute, through value() and variableValue(). The particle count
 * and the position type are the two results converted on the way out.
 */
#include "schema/ZQModelObjectParticlesEmitter.h"

#include <climits>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeGradient.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeSprite.h"

namespace {

const cocos2d::Size kEmitterContentSize(30.0f, 30.0f);
// Flags of an attribute whose spread is meaningful.
constexpr int kEmitterVariance = 1;

}  // namespace

const ZQAttributeTable& ZQModelObjectParticlesEmitter::attributeTable() {
    using C = ZQModelObjectParticlesEmitter;
    // Built once, on the first call, and shared by all emitters, so nothing that differs between
    // objects belongs here. "Texture" has no bound member and is reached by name. A default spread
    // becomes a default variance: a new emitter has speed 60 with variance 20 and life 3 with
    // variance 0.25.
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeSprite>("Texture"),
        zqattr::real("Total Particles", 150.0f).bind(&C::m_totalParticles),
        zqattr::real("Emission Rate", 50.0f).bind(&C::m_emissionRate),
        zqattr::boolean("Blend Additive").bind(&C::m_blendAdditive),
        zqattr::real("Start Size", 50.0f).withFlags(kEmitterVariance).bind(&C::m_startSize),
        zqattr::real("End Size", 50.0f).withFlags(kEmitterVariance).bind(&C::m_endSize),
        zqattr::real("Start Spin").withFlags(kEmitterVariance).bind(&C::m_startSpin),
        zqattr::real("End Spin").withFlags(kEmitterVariance).bind(&C::m_endSpin),
        zqattr::point("Gravity").bind(&C::m_gravity),
        zqattr::real("Radial Acceleration").withFlags(kEmitterVariance).bind(&C::m_radialAcceleration),
        zqattr::real("Speed", 60.0f).withSpread(20.0).withFlags(kEmitterVariance).bind(&C::m_speed),
        zqattr::real("Angle", 90.0f).withSpread(10.0).withFlags(kEmitterVariance).bind(&C::m_angle),
        zqattr::real("Life", 3.0f).withSpread(0.25).withFlags(kEmitterVariance).bind(&C::m_life),
        zqattr::gradient("Color").bind(&C::m_color),
        zqattr::gradient("Color Variation").bind(&C::m_colorVariation),
        zqattr::option("Position Type").bind(&C::m_positionType),
    };
    return table;
}

ZQModelObjectParticlesEmitter::ZQModelObjectParticlesEmitter(const std::string& name) : ZQModelObjectAsset(name) {
    declareAttributes(this, attributeTable());
    // "Position" comes from a base class and is not in this table, so its flag is set on the
    // attribute itself, after the base constructor has run.
    attribute("Position")->setFlags(kEmitterVariance);
    // The engine system takes the texture as a texture of its own, not as an atlas frame.
    exactAttribute<ZQAttributeSprite>("Texture")->setExcludedFromAtlas(true);
    // A new emitter's particles go from opaque white at position 0 to opaque black at position 1.
    m_color->setColorAt(0.0f, cocos2d::Color4F(1.0f, 1.0f, 1.0f, 1.0f), true);
    m_color->setColorAt(1.0f, cocos2d::Color4F(0.0f, 0.0f, 0.0f, 1.0f), true);
    // Both stops are set although they hold only zeros: a missing stop reads as opaque black,
    // whose alpha of 1 would act as a variance.
    m_colorVariation->setColorAt(0.0f, cocos2d::Color4F(0.0f, 0.0f, 0.0f, 0.0f), true);
    m_colorVariation->setColorAt(1.0f, cocos2d::Color4F(0.0f, 0.0f, 0.0f, 0.0f), true);
    m_color->setFlag(1);
    m_colorVariation->setFlag(1);
}

ZQModelObjectParticlesEmitter::ZQModelObjectParticlesEmitter(const ZQModelObjectParticlesEmitter& source)
    : ZQModelObjectAsset(source) {
    bindAttributes(this, attributeTable());
}

// The range is checked before the cast because converting a float outside the range of unsigned is
// undefined in C++. Within it the fraction is dropped, so 150.9 gives 150 and 0.5 gives 0.
unsigned ZQModelObjectParticlesEmitter::totalParticles() const {
    const float total = m_totalParticles->value();
    // Written as a negated test so that NaN, which fails every comparison, also ends up as 0.
    if (!(total > 0.0f)) return 0;
    // The bound is 2 to the power 32, which a float holds exactly; UINT_MAX itself would be
    // rounded up to it.
    if (total >= 4294967296.0f) return UINT_MAX;
    return static_cast<unsigned>(total);
}

float ZQModelObjectParticlesEmitter::emissionRate() const { return m_emissionRate->value(); }
bool ZQModelObjectParticlesEmitter::blendAdditive() const { return m_blendAdditive->value(); }
float ZQModelObjectParticlesEmitter::startSize() const { return m_startSize->value(); }
float ZQModelObjectParticlesEmitter::startSizeVariance() const { return m_startSize->variableValue(); }
float ZQModelObjectParticlesEmitter::endSize() const { return m_endSize->value(); }
float ZQModelObjectParticlesEmitter::endSizeVariance() const { return m_endSize->variableValue(); }
float ZQModelObjectParticlesEmitter::startSpin() const { return m_startSpin->value(); }
float ZQModelObjectParticlesEmitter::startSpinVariance() const { return m_startSpin->variableValue(); }
float ZQModelObjectParticlesEmitter::endSpin() const { return m_endSpin->value(); }
float ZQModelObjectParticlesEmitter::endSpinVariance() const { return m_endSpin->variableValue(); }
const cocos2d::Vec2& ZQModelObjectParticlesEmitter::gravity() const { return m_gravity->value(); }
float ZQModelObjectParticlesEmitter::radialAcceleration() const { return m_radialAcceleration->value(); }
float ZQModelObjectParticlesEmitter::radialAccelerationVariance() const {
    return m_radialAcceleration->variableValue();
}
float ZQModelObjectParticlesEmitter::speed() const { return m_speed->value(); }
float ZQModelObjectParticlesEmitter::speedVariance() const { return m_speed->variableValue(); }
float ZQModelObjectParticlesEmitter::angle() const { return m_angle->value(); }
float ZQModelObjectParticlesEmitter::angleVariance() const { return m_angle->variableValue(); }
float ZQModelObjectParticlesEmitter::life() const { return m_life->value(); }
float ZQModelObjectParticlesEmitter::lifeVariance() const { return m_life->variableValue(); }

// Nothing is blended between stops: with the default colours, 0 gives white, but 0.5 gives opaque
// black and not grey.
cocos2d::Color4F ZQModelObjectParticlesEmitter::colorAt(float position) const { return m_color->colorAt(position); }

cocos2d::Color4F ZQModelObjectParticlesEmitter::colorVariationAt(float position) const {
    return m_colorVariation->colorAt(position);
}

// The stored text must match exactly, case included; any other text, an empty one too, falls back
// to kPositionFree.
ZQModelObjectParticlesEmitter::PositionType ZQModelObjectParticlesEmitter::positionType() const {
    const std::string& type = m_positionType->value();
    if (type == "kCCPositionTypeRelative") return kPositionRelative;
    if (type == "kCCPositionTypeGrouped") return kPositionGrouped;
    return kPositionFree;
}

cocos2d::Size ZQModelObjectParticlesEmitter::contentSize(float /*time*/) const { return kEmitterContentSize; }
