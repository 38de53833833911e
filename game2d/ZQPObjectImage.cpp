/*
 * Builds a node around the model's sprite and keeps it in line with the model on each update.
 * Building adds the sprite, retains its frame animation and applies the first values; after that,
 * update advances the elapsed time, starts the autohide fade when due and places the node. Models
 * with curves, or images sticking to an edge, are placed from the elapsed time, others from a
 * cache of stored values. The model may be null, which leaves an empty node whose methods do
 * nothing to the model.
 */
#include "game2d/ZQPObjectImage.h"

#include "engine/2d/Sprite.h"
#include "engine/actions/Action.h"
#include "game2d/ZQFadeOutChildren.h"
#include "game2d/ZQModelValues.h"
#include "game2d/ZQObjectTransform.h"
#include "model/ZQAnimationCurve.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelSpriteContainer.h"

namespace {
constexpr int kFrameAnimationTag = ZQBaseModelSpriteContainer::kFrameAnimationTag;
}  // namespace

ZQPObjectImage* ZQPObjectImage::create(const std::shared_ptr<ZQModelObjectImage>& model, float speedFactor,
                                       bool loop, bool allowStickToEdge) {
    auto* image = new ZQPObjectImage();
    image->autorelease();
    image->m_model = model;
    // Must be set before build, which already reads it when it places the image.
    image->m_allowStickToEdge = allowStickToEdge;
    if (model) image->build(speedFactor, loop);
    return image;
}

ZQPObjectImage::~ZQPObjectImage() {
    if (m_frameAction) m_frameAction->release();
}

void ZQPObjectImage::build(float speedFactor, bool loop) {
    if (auto container = m_model->mainVisual()) {
        if (cocos2d::Sprite* sprite = container->getSprite(speedFactor, loop)) {
            addChild(sprite);
            // Retained because stop removes the action from the sprite, and play needs it again
            // later; the destructor releases it.
            if ((m_frameAction = sprite->getActionByTag(kFrameAnimationTag))) m_frameAction->retain();
        }
    }
    // Has to come before the update below, which chooses between curves and stored values by this
    // flag.
    m_animated = modelAnimated();
    zqApplyObjectTransform(*this, *m_model, 0.0f, 0, stickToEdge());
    setVisible(!m_model->isHidden());
    // A raw pointer, valid as long as this image holds its shared model.
    setUserData(m_model.get());
    setContentSize(m_model->contentSize(0.0f));
    update(0.0f);
    if (zqAttributeValue<ZQAttributeBool>(*m_model, "Additive Blending", false))
        for (cocos2d::Node* child : getChildren())
            if (auto* sprite = dynamic_cast<cocos2d::Sprite*>(child)) sprite->setBlendFunc(cocos2d::BlendFunc::ADDITIVE);
}

void ZQPObjectImage::play() {
    if (!m_model) return;
    m_elapsed = 0.0f;
    for (cocos2d::Node* child : getChildren()) {
        auto* sprite = dynamic_cast<cocos2d::Sprite*>(child);
        if (!sprite) continue;
        // After an autohide the sprites keep their faded opacity, since play does not clear that
        // flag.
        if (!m_autoHidden) sprite->setOpacity(255);
        if (cocos2d::Action* running = sprite->getActionByTag(kFrameAnimationTag)) {
            // stopAllActions drops the sprite's hold on the action, so this extra reference keeps
            // it alive until runAction takes it again.
            running->retain();
            sprite->stopAllActions();
            sprite->runAction(running);
            running->release();
        } else if (m_frameAction) {
            // Reached after stop, when the sprite no longer carries the action but the image still
            // owns it.
            sprite->runAction(m_frameAction);
        }
    }
}

void ZQPObjectImage::stop() {
    m_elapsed = 0.0f;
    // The node keeps its current transform; the reset time shows only from the next update on.
    for (cocos2d::Node* child : getChildren()) child->stopAllActions();
}

void ZQPObjectImage::setFrame(int index) {
    auto container = m_model ? m_model->mainVisual() : nullptr;
    if (!container) return;
    cocos2d::SpriteFrame* frame = container->getSpriteFrame(static_cast<unsigned>(index < 0 ? 0 : index));
    if (!frame) return;
    for (cocos2d::Node* child : getChildren())
        if (auto* sprite = dynamic_cast<cocos2d::Sprite*>(child)) sprite->setSpriteFrame(frame);
}

void ZQPObjectImage::setAdditiveBlending(bool additive) {
    const cocos2d::BlendFunc blend = additive ? cocos2d::BlendFunc::ADDITIVE : cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;
    for (cocos2d::Node* child : getChildren())
        if (auto* sprite = dynamic_cast<cocos2d::Sprite*>(child)) sprite->setBlendFunc(blend);
}

void ZQPObjectImage::pause() {
    Node::pause();
    for (cocos2d::Node* child : getChildren()) child->pause();
}

void ZQPObjectImage::resume() {
    Node::resume();
    for (cocos2d::Node* child : getChildren()) child->resume();
}

void ZQPObjectImage::setAlpha(float alpha) {
    m_alpha = alpha;
    // A zero step applies the new factor at once without advancing the image's time.
    update(0.0f);
}

void ZQPObjectImage::update(float dt) {
    if (!m_model) return;
    m_elapsed += dt;
    // This reference points at the cache itself, so the second storedValues call below refreshes
    // what is applied at the end of this update.
    const StoredValues& values = storedValues();
    // The fade starts once, and only while the image is visible. The time runs on while it is
    // hidden, so an image shown after its autohide time fades at its next update.
    if (values.autohide > 0.0f && isVisible() && !m_autoHidden && m_elapsed >= values.autohide) {
        zqFadeOutChildren(this);
        m_autoHidden = true;
        // The fade may have set a value of some model: read again if so.
        storedValues();
    }
    applyModelValues(values);
}

void ZQPObjectImage::setAnimationId(int animationId) {
    m_animationId = animationId;
    if (m_model) m_animated = modelAnimated();
}

bool ZQPObjectImage::modelAnimated() const {
    for (const char* name : {"Position", "Rotation", "Scale", "Opacity"}) {
        const ZQBaseAttribute* attribute = m_model->attribute(name);
        // A model lacking one of these attributes counts as animated, which sends the image
        // through the general transform rather than the stored values.
        if (!attribute) return true;
        for (const ZQAnimationCurve* curve : attribute->animationCurves(m_animationId))
            if (curve) return true;
    }
    return false;
}

// Reads the model without a check, so callers must make sure there is one.
bool ZQPObjectImage::stickToEdge() const { return m_allowStickToEdge && m_model->stickToEdge(); }

const ZQPObjectImage::StoredValues& ZQPObjectImage::storedValues() {
    const uint64_t changes = ZQBaseAttribute::valueChanges();
    // The count covers the values of all models, so a change in another model also causes a new
    // read here; it costs time but keeps the cache correct.
    if (m_storedValues.changes == changes) return m_storedValues;
    StoredValues& values = m_storedValues;
    values.changes = changes;
    // A value without a curve is the stored value plus an offset of 0 (kept: it turns -0 to 0).
    values.rotation = m_model->rotation() + 0.0f;
    const cocos2d::Vec2& scale = m_model->scale();
    values.scale = cocos2d::Vec2(scale.x + 0.0f, scale.y + 0.0f);
    const cocos2d::Vec2& position = m_model->position();
    values.position = cocos2d::Vec2(position.x + 0.0f, position.y + 0.0f);
    values.opacity = m_model->opacity() + 0.0f;
    values.autohide = m_model->autohide();
    values.stickToEdge = stickToEdge();
    return values;
}

void ZQPObjectImage::applyStillTransform(const StoredValues& values) {
    // The node leaves a value it holds already as it is; the angle is compared here, before
    // the turn is read back and built again.
    if (!holdsRotationAngle(values.rotation)) setRotation(values.rotation);
    setScale(values.scale.x, values.scale.y);
    setPosition(values.position);
}

void ZQPObjectImage::applyModelValues(const StoredValues& values) {
    const bool stick = values.stickToEdge;
    // Sticking to an edge needs the general transform even for a model without curves.
    if (m_animated || stick) zqApplyObjectTransform(*this, *m_model, m_elapsed, m_animationId, stick);
    else applyStillTransform(values);
    // From here on the fade owns the children's opacity, and writing the model's value would undo
    // it. The transform above still follows the model.
    if (m_autoHidden) return;
    const float modelOpacity = m_animated ? m_model->opacityAt(m_elapsed, m_animationId) : values.opacity;
    const uint8_t opacity = zqOpacityByte(modelOpacity * m_alpha);
    // What a child would show at that opacity; a child without children of its own that
    // already shows it would come out of the setter as it went in (most frames, most
    // images), so the setter is left out for it.
    const uint8_t shown = isCascadeOpacityEnabled() ? static_cast<uint8_t>(opacity * getDisplayedOpacity() / 255) : opacity;
    for (cocos2d::Node* child : getChildren()) {
        if (child->getOpacity() == opacity && child->getDisplayedOpacity() == shown && child->getChildren().empty())
            continue;
        // Children with children of their own get here on every update, as their own values say
        // nothing about what those below them show.
        child->setOpacity(opacity);
    }
}
