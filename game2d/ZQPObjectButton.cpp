#include "game2d/ZQPObjectButton.h"

#include <utility>

#include "engine/2d/Sprite.h"
#include "engine/actions/Action.h"
#include "game2d/ZQDummyTexture.h"
#include "game2d/ZQFadeOutChildren.h"
#include "game2d/ZQModelValues.h"
#include "game2d/ZQObjectModelHolder.h"
#include "game2d/ZQObjectTransform.h"
#include "game2d/ZQPObjectButtonPowerup.h"
#include "game2d/ZQPObjectButtonPurchase.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectButtonPowerup.h"
#include "schema/ZQModelObjectButtonPurchase.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/ZQModelSound.h"
#include "schema/ZQModelSpriteContainer.h"
#include "services/ZQSound.h"

namespace {

constexpr float kSelectedImageSpeed = 0.2f;
const cocos2d::Color3B kSelectedTint(128, 128, 128);
const cocos2d::Color3B kDisabledTint(60, 60, 60);
constexpr float kInvisibleButtonSize = 100.0f;

cocos2d::Sprite* tinted(cocos2d::Sprite* sprite, const cocos2d::Color3B& tint) {
    if (sprite) sprite->setColor(tint);
    return sprite;
}

// A button without pictures still takes touches over 100 by 100 units.
cocos2d::Sprite* invisibleSprite() {
    cocos2d::Sprite* sprite = cocos2d::Sprite::createWithTexture(
        getDummyTexture(), cocos2d::Rect(0.0f, 0.0f, kInvisibleButtonSize, kInvisibleButtonSize));
    if (sprite) {
        sprite->setColor(cocos2d::Color3B::BLACK);
        sprite->setOpacity(0);
    }
    return sprite;
}

}  // namespace

ZQPObjectButton* ZQPObjectButton::create(const std::shared_ptr<ZQModelObjectButton>& model, cocos2d::Node*) {
    if (!model) return nullptr;
    model->countDownInterval();
    if (!model->isShownForInterval()) return nullptr;

    cocos2d::Sprite* normal = nullptr;
    cocos2d::Sprite* selected = nullptr;
    cocos2d::Sprite* disabled = nullptr;
    if (auto image = model->mainVisual()) {
        normal = image->getSprite(1.0f, true);
        auto selectedImage = model->imageSelected();
        selected = selectedImage ? selectedImage->getSprite(kSelectedImageSpeed, true)
                                 : tinted(image->getSprite(1.0f, true), kSelectedTint);
        disabled = tinted(image->getSprite(1.0f, true), kDisabledTint);
    }
    ZQPObjectButton* button = newButtonOfClass(model->classId());
    button->m_hasPictures = normal != nullptr;
    if (!normal) normal = invisibleSprite();
    button->initWithImages(normal, selected, disabled, nullptr);
    button->autorelease();
    button->setModel(model);
    zqApplyObjectTransform(*button, *model, 0.0f, 0, model->stickToEdge());
    button->setAutohideTime(zqAttributeValue<ZQAttributeFloat>(*model, "Autohide", 0.0f));
    return button;
}

ZQPObjectButton* ZQPObjectButton::newButtonOfClass(unsigned modelClassId) {
    if (modelClassId == ZQModelObjectButtonPowerup::staticClassId()) return new ZQPObjectButtonPowerup();
    if (modelClassId == ZQModelObjectButtonPurchase::staticClassId()) return new ZQPObjectButtonPurchase();
    return new ZQPObjectButton();
}

ZQPObjectButton::~ZQPObjectButton() {
    if (m_fadeAction) m_fadeAction->release();
}

void ZQPObjectButton::setModel(const std::shared_ptr<ZQModelObjectButton>& model) {
    m_model = model;
    if (model) setUserObject(ZQObjectModelHolder::create(model));
}

void ZQPObjectButton::setInputControllerCallbacks(Callback press, Callback release) {
    m_pressCallback = std::move(press);
    m_releaseCallback = std::move(release);
}

void ZQPObjectButton::selected() {
    if (!isEnabled()) return;
    MenuItemSprite::selected();
    if (m_model && m_model->clickSound()) ZQSound::playAutoRelease(m_model->clickSound(), 0, false, false);
    if (m_pressCallback) m_pressCallback(this);
}

void ZQPObjectButton::unselected() {
    if (!isEnabled()) return;
    MenuItemSprite::unselected();
    if (m_releaseCallback) m_releaseCallback(this);
}

void ZQPObjectButton::activate() {
    // The bound operation may replace the whole screen: stay alive until the end.
    retain();
    if (isEnabled() && m_model && m_model->releaseSound())
        ZQSound::playAutoRelease(m_model->releaseSound(), 0, false, false);
    if (m_model && m_model->interval() != 0.0f) {
        m_model->markIntervalPressed();
        setVisible(false);
    }
    MenuItemSprite::activate();
    release();
}

void ZQPObjectButton::update(float dt) {
    if (!m_model) return;
    m_elapsedTime += dt;
    if (m_autohideTime > 0.0f && isVisible() && !m_fadedOut && m_elapsedTime >= m_autohideTime) {
        if ((m_fadeAction = zqFadeOutChildren(this))) m_fadeAction->retain();
        m_fadedOut = true;
    }
    if (m_fadeAction && m_fadeAction->isDone() && isEnabled()) {
        setEnabled(false);
        m_fadeAction->release();
        m_fadeAction = nullptr;
    }
    applyModelTransform();
    if (!m_fadedOut) {
        const uint8_t opacity = zqOpacityByte(m_model->opacityAt(m_elapsedTime, m_animationId));
        for (cocos2d::Node* child : getChildren())
            if (dynamic_cast<cocos2d::Sprite*>(child) && m_hasPictures) child->setOpacity(opacity);
    }
    const bool emulated = m_model->isTouchEmulatedAt(m_elapsedTime, m_animationId);
    if (emulated && !m_lastTouchEmulation && isEnabled()) {
        selected();
    } else if (!emulated && m_lastTouchEmulation && isEnabled()) {
        unselected();
        activate();
    }
    m_lastTouchEmulation = emulated;
    Node::setVisible(m_visibilityRequested && !m_model->isHidden());
}

void ZQPObjectButton::applyModelTransform() {
    const cocos2d::Vec2 position = m_model->stickToEdge() ? m_model->stickToEdgePosition(m_elapsedTime, m_animationId)
                                                          : m_model->positionAt(m_elapsedTime, m_animationId);
    if (position != m_lastPosition) {
        m_lastPosition = position;
        setPosition(position);
    }
    const float rotation = m_model->rotationAt(m_elapsedTime, m_animationId);
    if (!m_rotationApplied || rotation != m_lastRotation) {
        m_rotationApplied = true;
        m_lastRotation = rotation;
        setRotation(rotation);
    }
    const cocos2d::Vec2 scale = m_model->scaleAt(m_elapsedTime, m_animationId);
    if (scale != m_lastScale) {
        m_lastScale = scale;
        setScale(scale.x, scale.y);
    }
}
