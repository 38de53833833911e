/*
 * Builds screen and world buttons from their models and runs them frame by frame. Each way of
 * making one creates the pictures, initialises the menu item with them and, where there is a
 * model, takes it last, because taking it calls the virtual setModel on an item that must already
 * be initialised. From then on update drives the button from its own clock: fade-out, transform,
 * opacity, emulated touches and visibility. Emulated touches go through the same selected,
 * unselected and activate as real ones, so sounds, callbacks and handlers behave alike for both.
 */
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
#include "game2d/ZQPObjectButtonLinks.h"
#include "game2d/ZQPObjectButtonLock.h"
#include "game2d/ZQPObjectButtonPurchase.h"
#include "game2d/ZQPObjectButtonUnlockCharacter.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectButtonPowerup.h"
#include "schema/ZQModelObjectButtonCharacterUnlock.h"
#include "schema/ZQModelObjectButtonFacebook.h"
#include "schema/ZQModelObjectButtonPurchase.h"
#include "schema/ZQModelObjectButtonRevokeConsent.h"
#include "schema/ZQModelObjectButtonSwitch.h"
#include "schema/ZQModelObjectButtonUrl.h"
#include "schema/ZQModelObjectLockButton.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/ZQModelSound.h"
#include "schema/ZQModelSpriteContainer.h"
#include "services/ZQSound.h"

namespace {

constexpr float kSelectedImageSpeed = 0.2f;
// A tint multiplies the picture's colour channels: a channel of 200 shows as about 100 under this
// one and about 47 under the disabled tint.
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

struct ButtonPictures {
    cocos2d::Sprite* normal = nullptr;
    cocos2d::Sprite* selected = nullptr;
    cocos2d::Sprite* disabled = nullptr;
};

// The pictures made from a button model's "Image": pressed, the image darkened (or, when
// asked for and set, "Image Selected" at a fifth of the speed); disabled, darker still.
// None without an image.
ButtonPictures picturesOf(const ZQModelObjectButton& model, bool useImageSelected) {
    ButtonPictures pictures;
    auto image = model.mainVisual();
    if (!image) return pictures;
    // Each state asks for a sprite of its own, since a tint colours the whole sprite and a node
    // can have only one parent.
    pictures.normal = image->getSprite(1.0f, true);
    auto selectedImage = useImageSelected ? model.imageSelected() : nullptr;
    pictures.selected = selectedImage ? selectedImage->getSprite(kSelectedImageSpeed, true)
                                      : tinted(image->getSprite(1.0f, true), kSelectedTint);
    pictures.disabled = tinted(image->getSprite(1.0f, true), kDisabledTint);
    return pictures;
}

// One set shared by all buttons, built on first use so that it doesn't depend on the order in
// which static objects are initialised. Its functions start empty, and calling an empty
// std::function throws, so test each one before calling it.
ZQPObjectButton::ScreenQueries& queries() {
    static ZQPObjectButton::ScreenQueries screenQueries;
    return screenQueries;
}

}  // namespace

void ZQPObjectButton::setScreenQueries(ScreenQueries replacement) { queries() = std::move(replacement); }

const ZQPObjectButton::ScreenQueries& ZQPObjectButton::screenQueries() { return queries(); }

ZQPObjectButton* ZQPObjectButton::create(const std::shared_ptr<ZQModelObjectButton>& model, cocos2d::Node*) {
    if (!model) return nullptr;
    // Counting comes before the test, so an attempt that ends in null has also been counted.
    // Calling create more than once for one screen build would therefore shift the interval.
    model->countDownInterval();
    if (!model->isShownForInterval()) return nullptr;

    // These kinds don't go through initWithPictures, so their picture flag keeps its default of
    // true and update applies the model's opacity to their sprites.
    if (ZQPObjectButton* button = newSelfPicturingButton(model->classId())) {
        // Centred on its place like any other button; its pictures come with its model.
        button->initWithImages(nullptr, nullptr, nullptr, nullptr);
        button->autorelease();
        button->takeModel(model);
        return button;
    }
    const ButtonPictures pictures = picturesOf(*model, true);
    ZQPObjectButton* button = newButtonOfClass(model->classId());
    button->initWithPictures(pictures.normal, pictures.selected, pictures.disabled);
    button->autorelease();
    button->takeModel(model);
    return button;
}

ZQPObjectButton* ZQPObjectButton::createWithSprites(cocos2d::Sprite* normal, cocos2d::Sprite* selected,
                                                    cocos2d::Sprite* disabled) {
    auto* button = new ZQPObjectButton();
    button->initWithPictures(normal, selected, disabled);
    button->autorelease();
    return button;
}

ZQPObjectButton* ZQPObjectButton::createInWorld(const std::shared_ptr<ZQModelObjectButton>& model) {
    if (!model) return nullptr;
    // The interval is neither counted nor tested here, so placing a button in a world doesn't
    // disturb the count its model keeps for screens.
    const ButtonPictures pictures = picturesOf(*model, false);
    ZQPObjectButton* button = createWithSprites(pictures.normal, pictures.selected, pictures.disabled);
    button->takeModel(model);
    return button;
}

void ZQPObjectButton::initWithPictures(cocos2d::Sprite* normal, cocos2d::Sprite* selected, cocos2d::Sprite* disabled) {
    m_hasPictures = normal != nullptr;
    initWithImages(normal ? normal : invisibleSprite(), selected, disabled, nullptr);
}

void ZQPObjectButton::takeModel(const std::shared_ptr<ZQModelObjectButton>& model) {
    // A virtual call, so a derived kind can build its pictures or read its stored state here.
    // Without an "Autohide" value the time is 0, which update takes as never hiding.
    setModel(model);
    zqApplyObjectTransform(*this, *model, 0.0f, 0, model->stickToEdge());
    setAutohideTime(zqAttributeValue<ZQAttributeFloat>(*model, "Autohide", 0.0f));
}

// Compares exact class ids, so a model class that isn't listed gets the plain button. The result
// is uninitialised and not yet autoreleased; the caller must do both.
ZQPObjectButton* ZQPObjectButton::newButtonOfClass(unsigned modelClassId) {
    if (modelClassId == ZQModelObjectButtonPowerup::staticClassId()) return new ZQPObjectButtonPowerup();
    if (modelClassId == ZQModelObjectButtonPurchase::staticClassId()) return new ZQPObjectButtonPurchase();
    if (modelClassId == ZQModelObjectButtonRevokeConsent::staticClassId()) return new ZQPObjectButtonRevokeConsent();
    if (modelClassId == ZQModelObjectButtonUrl::staticClassId()) return new ZQPObjectButtonUrl();
    if (modelClassId == ZQModelObjectButtonFacebook::staticClassId()) return new ZQPObjectButtonFacebook();
    if (modelClassId == ZQModelObjectButtonSwitch::staticClassId()) return new ZQPObjectButtonSwitch();
    return new ZQPObjectButton();
}

ZQPObjectButton* ZQPObjectButton::newSelfPicturingButton(unsigned modelClassId) {
    if (modelClassId == ZQModelObjectButtonCharacterUnlock::staticClassId()) return new ZQPObjectButtonUnlockCharacter();
    if (modelClassId == ZQModelObjectLockButton::staticClassId()) return new ZQPObjectButtonLock();
    return nullptr;
}

void ZQPObjectButton::playSound(const std::shared_ptr<ZQModelSound>& sound) const {
    if (sound) ZQSound::playAutoRelease(sound, 0, false, false);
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

// The picture changes first, then the sound starts, and the callback runs last, when the button
// already shows its pressed state.
void ZQPObjectButton::selected() {
    if (!isEnabled()) return;
    MenuItemSprite::selected();
    if (m_model) playSound(m_model->clickSound());
    if (m_pressCallback) m_pressCallback(this);
}

void ZQPObjectButton::unselected() {
    if (!isEnabled()) return;
    MenuItemSprite::unselected();
    if (m_releaseCallback) m_releaseCallback(this);
}

void ZQPObjectButton::activate() {
    // A disabled button (faded, sold out, bought) does nothing at all, whoever presses it.
    if (!isEnabled()) return;
    // The bound operation may replace the whole screen: stay alive until the end.
    retain();
    if (m_model) playSound(m_model->releaseSound());
    if (m_model && m_model->interval() != 0.0f) {
        m_model->markIntervalPressed();
        // Only records the request; the button disappears at its next update.
        setVisible(false);
    }
    // A copy: the handler may replace itself.
    if (std::function<void()> handler = m_clickHandler) handler();
    MenuItemSprite::activate();
    release();
}

void ZQPObjectButton::update(float dt) {
    if (!m_model) return;
    m_elapsedTime += dt;
    // Starts the fade once. The flag is never cleared, so resetTime doesn't bring the button back,
    // and from here on the model's opacity is no longer written, which would otherwise undo the
    // fade each frame.
    if (m_autohideTime > 0.0f && isVisible() && !m_fadedOut && m_elapsedTime >= m_autohideTime) {
        if ((m_fadeAction = zqFadeOutChildren(this))) m_fadeAction->retain();
        m_fadedOut = true;
    }
    // The button still takes presses while it fades and is disabled only when the action has
    // finished. The extra reference keeps the action valid for isDone after the engine has dropped
    // it.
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
    // Acts on changes of the curve, not on its level. Over four frames of off, on, on, off, the
    // button is pressed in the second and released and activated in the fourth. The last value is
    // stored even while the button is disabled, so a change missed then isn't replayed later.
    if (emulated && !m_lastTouchEmulation && isEnabled()) {
        selected();
    } else if (!emulated && m_lastTouchEmulation && isEnabled()) {
        unselected();
        activate();
    }
    m_lastTouchEmulation = emulated;
    // Calls the node's version directly, because this class's setVisible only stores the request
    // and would never show or hide anything.
    Node::setVisible(m_visibilityRequested && !m_model->isHidden());
}

void ZQPObjectButton::applyModelTransform() {
    const cocos2d::Vec2 position = m_model->stickToEdge() ? m_model->stickToEdgePosition(m_elapsedTime, m_animationId)
                                                          : m_model->positionAt(m_elapsedTime, m_animationId);
    // Written only when the model's value changes, so a position set from elsewhere holds until
    // the keyframes move again. Scale below works the same way.
    if (position != m_lastPosition) {
        m_lastPosition = position;
        setPosition(position);
    }
    const float rotation = m_model->rotationAt(m_elapsedTime, m_animationId);
    // The flag makes the first update write the rotation even when it is 0, which equals the
    // starting value of the remembered one.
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
