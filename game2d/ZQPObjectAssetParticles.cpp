/*
 * Builds engine particle systems from emitter models and keeps them in step with the asset. The
 * constructor creates, attaches and configures one system for each model that has a texture. With
 * a game field layer the systems are children of that layer, so update has to convert the asset's
 * position into layer space and step them; without a layer they hang under the asset and inherit
 * its transform. Each system carries a reference taken in createEmitter and given back in the
 * destructor, whichever parent it has.
 */
#include "game2d/ZQPObjectAssetParticles.h"

#include <algorithm>
#include <cmath>

#include "common/ZQLog.h"
#include "engine/2d/Layer.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "game2d/ZQPAnimationObject.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelObjectParticles.h"
#include "schema/ZQModelObjectParticlesEmitter.h"

namespace {

cocos2d::Color4F scaledColor(const cocos2d::Color4F& color, float k) {
    return cocos2d::Color4F(color.r * k, color.g * k, color.b * k, color.a * k);
}

// Uses the picture's first texture. Null, for a missing attribute or an empty picture, makes
// createEmitter skip the emitter.
cocos2d::Texture2D* emitterTexture(const ZQModelObjectParticlesEmitter& model) {
    const auto* picture = model.exactAttribute<ZQAttributeSprite>("Texture");
    return picture && picture->value() ? picture->value()->getTexture(0) : nullptr;
}

cocos2d::ParticleSystem::PositionType positionTypeOf(const ZQModelObjectParticlesEmitter& model) {
    switch (model.positionType()) {
        case ZQModelObjectParticlesEmitter::kPositionRelative:
            return cocos2d::ParticleSystem::PositionType::RELATIVE;
        case ZQModelObjectParticlesEmitter::kPositionGrouped:
            return cocos2d::ParticleSystem::PositionType::GROUPED;
        default:
            // Free is also the fallback for unlisted values: particles already emitted stay where
            // they are when the emitter moves.
            return cocos2d::ParticleSystem::PositionType::FREE;
    }
}

}  // namespace

ZQPObjectAssetParticles* ZQPObjectAssetParticles::create(const std::shared_ptr<ZQModelObjectParticles>& model) {
    if (!model) return nullptr;
    auto* particles = new ZQPObjectAssetParticles(model);
    particles->autorelease();
    return particles;
}

ZQPObjectAssetParticles::ZQPObjectAssetParticles(const std::shared_ptr<ZQModelObjectParticles>& model)
    : ZQPObjectAsset(model) {
    setObjectKind(kZQPObjectEffect);
    m_collisionType = 0;
    m_linearDrive = true;
    for (const auto& emitter : model->emitters()) createEmitter(emitter);
}

ZQPObjectAssetParticles::~ZQPObjectAssetParticles() {
    for (const Emitter& emitter : m_emitters) {
        // The system may be a child of the field's layer, where it would stay on after the asset
        // is gone if it were not removed here.
        emitter.second->removeFromParentAndCleanup(true);
        emitter.second->release();
    }
    m_emitters.clear();
}

void ZQPObjectAssetParticles::createEmitter(const std::shared_ptr<ZQModelObjectParticlesEmitter>& model) {
    cocos2d::Texture2D* texture = emitterTexture(*model);
    if (!texture) return;
    // The count is unsigned and the engine takes an int, so it is capped before the cast:
    // 3000000000 becomes 2147483647 instead of a negative number.
    auto* system = cocos2d::ParticleSystemQuad::createWithTotalParticles(
        static_cast<int>(std::min(model->totalParticles(), 0x7FFFFFFFu)));
    if (!system) {
        zqLog("ZQPObjectAssetParticles::createEmitter - unable to init emitter");
        return;
    }
    system->retain();
    // The mode is chosen before configure runs, because the engine accepts gravity, speed and
    // radial acceleration in gravity mode only.
    system->setEmitterMode(cocos2d::ParticleSystem::Mode::GRAVITY);
    system->setDuration(cocos2d::ParticleSystem::DURATION_INFINITY);
    system->setTexture(texture);
    const Emitter emitter{model, system};
    // Attaching comes before configuring, so the emitter's own z depth replaces the order that
    // attach passed to addChild. In a layer, the next update sets the order once more.
    attach(emitter);
    configure(emitter);
    m_emitters.push_back(emitter);
    // The asset drives the simulation.
    system->unscheduleUpdate();
}

void ZQPObjectAssetParticles::configure(const Emitter& emitter) {
    const ZQModelObjectParticlesEmitter& model = *emitter.first;
    cocos2d::ParticleSystemQuad* system = emitter.second;
    system->setEmissionRate(model.emissionRate());
    system->setBlendAdditive(model.blendAdditive());
    // The model's position is relative to the asset, so it can be used directly only while the
    // system is the asset's child. In a layer placeInLayer converts it.
    if (!gameFieldLayer()) system->setPosition(model.positionAt(0.0f, 0));
    system->setPosVar(model.positionVariableValue());
    system->setRotation(model.rotationAt(0.0f, 0));
    system->setLocalZOrder(model.zDepth());
    const cocos2d::Vec2 scale = model.scaleAt(0.0f, 0);
    system->setScale(scale.x, scale.y);
    system->setStartSize(model.startSize());
    system->setStartSizeVar(model.startSizeVariance());
    system->setEndSize(model.endSize());
    system->setEndSizeVar(model.endSizeVariance());
    system->setStartSpin(model.startSpin());
    system->setStartSpinVar(model.startSpinVariance());
    system->setEndSpin(model.endSpin());
    system->setEndSpinVar(model.endSpinVariance());
    system->setGravity(model.gravity());
    system->setRadialAccel(model.radialAcceleration());
    system->setRadialAccelVar(model.radialAccelerationVariance());
    system->setSpeed(model.speed());
    system->setSpeedVar(model.speedVariance());
    system->setAngle(model.angle());
    system->setAngleVar(model.angleVariance());
    system->setLife(model.life());
    system->setLifeVar(model.lifeVariance());
    // The model's colour is sampled at 0 for a particle's birth and at 1 for its death; the engine
    // blends between the two.
    system->setStartColor(model.colorAt(0.0f));
    system->setEndColor(model.colorAt(1.0f));
    system->setStartColorVar(model.colorVariationAt(0.0f));
    system->setEndColorVar(model.colorVariationAt(1.0f));
    system->setPositionType(positionTypeOf(model));
    system->setVisible(!model.isHidden());
}

// Moves a system under its proper parent, both at creation and whenever the layer changes. The
// retain and release keep it alive while it has no parent, and removing it without cleanup leaves
// its scheduled callbacks and actions in place.
void ZQPObjectAssetParticles::attach(const Emitter& emitter) {
    cocos2d::ParticleSystemQuad* system = emitter.second;
    system->retain();
    system->removeFromParentAndCleanup(false);
    if (cocos2d::Node* layer = gameFieldLayer()) {
        layer->addChild(system, rootZOrder());
        // The order given above is provisional; the next update settles it for the whole set.
        m_relayerPending = true;
    } else {
        addChild(system, getLocalZOrder());
        system->setPosition(emitter.first->positionAt(0.0f, 0));
    }
    system->release();
}

void ZQPObjectAssetParticles::setGameFieldLayer(cocos2d::Node* layer) {
    // The base call comes first because attach asks gameFieldLayer() where the systems belong.
    ZQPObjectAsset::setGameFieldLayer(layer);
    for (const Emitter& emitter : m_emitters) attach(emitter);
}

// Scales from the model's colours and not from the current ones, so repeated calls do not
// compound: 0.5 set twice is still 0.5. The engine reads these colours when it emits a particle,
// so those in flight keep theirs.
void ZQPObjectAssetParticles::setAlpha(float alpha) {
    ZQPObjectAsset::setAlpha(alpha);
    for (const Emitter& emitter : m_emitters) {
        const ZQModelObjectParticlesEmitter& model = *emitter.first;
        emitter.second->setStartColor(scaledColor(model.colorAt(0.0f), alpha));
        emitter.second->setEndColor(scaledColor(model.colorAt(1.0f), alpha));
        emitter.second->setStartColorVar(scaledColor(model.colorVariationAt(0.0f), alpha));
        emitter.second->setEndColorVar(scaledColor(model.colorVariationAt(1.0f), alpha));
    }
}

// Goes from asset space through world space to layer space, so the asset's rotation and scale
// count too. It needs a layer; both callers check for one first.
void ZQPObjectAssetParticles::placeInLayer(const Emitter& emitter) {
    cocos2d::Node* layer = gameFieldLayer();
    emitter.second->setPosition(layer->convertToNodeSpace(convertToWorldSpace(emitter.first->positionAt(0.0f, 0))));
}

void ZQPObjectAssetParticles::setVisible(bool visible) {
    ZQPObjectAsset::setVisible(visible);
    if (!gameFieldLayer()) return;
    for (const Emitter& emitter : m_emitters) {
        placeInLayer(emitter);
        // Systems in the layer do not inherit the asset's visibility. A rate of 0 stops new
        // particles, while those already in flight live out their time.
        emitter.second->setEmissionRate(visible ? emitter.first->emissionRate() : 0.0f);
        // A step of zero time applies the new position without ageing the particles.
        emitter.second->update(0.0f);
    }
}

void ZQPObjectAssetParticles::resume() {
    ZQPObjectAsset::resume();
    // A reset also restarts systems that stopEmitters had stopped.
    for (const Emitter& emitter : m_emitters) emitter.second->resetSystem();
}

void ZQPObjectAssetParticles::stopEmitters() {
    for (const Emitter& emitter : m_emitters) emitter.second->stopSystem();
}

// Counters the scale of the nearest ancestor that is not an animation object, and leaves the
// asset's scale alone when that ancestor is a layer or there is none.
void ZQPObjectAssetParticles::compensateAncestorScale() {
    cocos2d::Node* ancestor = getParent();
    while (ancestor && dynamic_cast<ZQPAnimationObject*>(ancestor)) ancestor = ancestor->getParent();
    if (!ancestor || dynamic_cast<cocos2d::Layer*>(ancestor)) return;
    const float m = std::min(std::fabs(ancestor->getScaleX()), std::fabs(ancestor->getScaleY()));
    // Enlargement is cancelled outright and shrinking only in part: an ancestor at 2 gives 0.5,
    // one at 0.5 gives 1.5. Both formulas give 1 at a scale of 1, and a scale of 0 gives 2 without
    // a division.
    const float r = m >= 1.0f ? 1.0f / m : 2.0f - m;
    // Copying the ancestor's sign makes the product positive, so a mirrored ancestor does not
    // mirror the particles.
    setScaleX(ancestor->getScaleX() >= 0.0f ? r : -r);
    setScaleY(ancestor->getScaleY() >= 0.0f ? r : -r);
}

void ZQPObjectAssetParticles::update(float dt) {
    if (m_relayerPending) {
        m_relayerPending = false;
        // An asset with local order 0 puts its particles one step further back: with a root order
        // of 5 they get 4, while for any other local order they get 5.
        const int z = rootZOrder() - (getLocalZOrder() == 0 ? 1 : 0);
        for (const Emitter& emitter : m_emitters) emitter.second->setLocalZOrder(z);
    }
    if (!gameFieldLayer()) compensateAncestorScale();
    ZQPObjectAsset::update(dt);
    if (!gameFieldLayer()) return;
    for (const Emitter& emitter : m_emitters) {
        // Placed after the base update, so that particles are emitted from where the asset is in
        // this frame.
        placeInLayer(emitter);
        emitter.second->update(dt);
    }
}
