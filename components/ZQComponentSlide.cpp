/*
 * Swaps the fixture of the owner's body when a slide starts and puts the placed asset's shape back
 * when it ends. Button events, or direct calls, reach startSlide and endSlide; update shows or
 * hides the animation and retries a press that had to wait. The pressed flag records the wish to
 * slide and the enabled flag the slide itself, so one can be set without the other. The owner's
 * movement is switched off for the length of the slide.
 */
#include "components/ZQComponentSlide.h"

#include "components/ZQBehaviourValues.h"
#include "game2d/ZQPSoundOwners.h"
#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAsset.h"
#include "game2d/physics/ZQBox2D.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeShape.h"
#include "schema/ZQModelComponentSlide.h"
#include "schema/ZQModelObjectAsset.h"
#include "schema/ZQModelPolygon.h"
#include "services/ZQSound.h"

namespace {

// Adds a fixture in the given shape, at the owner's scale, and returns null without a body, a
// shape or a usable definition. Box2D clones the shape when it creates a fixture, so the
// definition's own shape is deleted here.
b2Fixture* addFixture(ZQPObjectAsset* owner, const std::shared_ptr<ZQModelPolygon>& shape) {
    b2Body* body = owner->physicsBody();
    if (!body || !shape) return nullptr;
    b2FixtureDef definition = zqb2::fixtureDefFor(*shape, owner->getScaleX(), owner->getScaleY(), owner->modelName());
    if (!definition.shape) return nullptr;
    zqb2::setFixtureObject(definition, owner);
    b2Fixture* fixture = zqb2::createFixture(body, definition, owner->modelName());
    delete definition.shape;
    return fixture;
}

}  // namespace

ZQComponentSlide::~ZQComponentSlide() {
    // The listeners capture this component and must go before it does. Asking for an instance
    // first avoids creating a controller just to unregister.
    if (ZQPInputController::hasInstance()) ZQPInputController::getInstance()->removeActionListeners(this);
    if (m_animation) m_animation->release();
    delete m_sound;
}

ZQPObjectAsset* ZQComponentSlide::ownerAsset() const { return dynamic_cast<ZQPObjectAsset*>(owner()); }

void ZQComponentSlide::setModel(const std::shared_ptr<ZQModel>& model) {
    ZQComponent::setModel(model);
    if (!model) return;
    if (zqbehaviour::text(*model, "Event") == "kEventButton") {
        ZQPInputController* input = ZQPInputController::getInstance();
        input->addActionListener(ZQPInputController::kActionButtonPressed, this, [this](cocos2d::Node*) { startSlide(); }, 0);
        input->addActionListener(ZQPInputController::kActionButtonReleased, this, [this](cocos2d::Node*) { endSlide(); }, 0);
    }
    if (auto sound = zqbehaviour::reference<ZQAttributeSound>(*model, "Slide Sound"))
        m_sound = new ZQSound(sound, kZQFieldSoundOwner);
}

void ZQComponentSlide::setOwner(ZQPObject* owner) {
    ZQComponent::setOwner(owner);
    if (!owner || !getModel()) return;
    auto animation = zqbehaviour::reference<ZQAttributeAnimation>(*getModel(), "Animation");
    if (!animation || !(m_animation = ZQPAnimationObject::create(animation))) return;
    m_animation->setLocalZOrder(owner->getLocalZOrder());
    owner->addChild(m_animation);
    // This reference, besides the one the owner holds as parent, keeps the pointer valid until the
    // destructor releases it.
    m_animation->retain();
    m_animation->setVisible(false);
}

void ZQComponentSlide::startSlide() {
    ZQPObjectAsset* asset = ownerAsset();
    if (!asset || asset->state() == kZQPObjectStateDying || asset->state() == kZQPObjectStateRemoved) return;
    // Recorded before the movement check, so that update can start the slide once movement is
    // back.
    m_pressed = true;
    if (!asset->isMovementEnabled()) return;
    // Without a body and a fixture there is nothing to slide on: the press is ignored.
    b2Body* body = asset->physicsBody();
    if (!body || !body->GetFixtureList()) return;
    ZQComponent::setEnabled(true);
    asset->setMovementEnabled(false);
    body->DestroyFixture(body->GetFixtureList());
    // Without a usable slide shape the slide still runs, but with no fixture from here and no
    // sound.
    m_slideFixture = addFixture(asset, zqbehaviour::reference<ZQAttributeShape>(*getModel(), "Collision Shape"));
    if (m_slideFixture && m_sound) m_sound->play(false, false);
}

void ZQComponentSlide::endSlide() {
    // Cleared even when no slide is under way, which cancels a press that is still waiting.
    m_pressed = false;
    if (!isEnabled()) return;
    ZQComponent::setEnabled(false);
    ZQPObjectAsset* asset = ownerAsset();
    if (!asset) return;
    asset->setMovementEnabled(true);
    b2Body* body = asset->physicsBody();
    if (m_slideFixture && body) body->DestroyFixture(m_slideFixture);
    // Box2D has freed the fixture, so the pointer must not outlive this call.
    m_slideFixture = nullptr;
    auto placed = asset->assetModel();
    if (placed && placed->collisionShape()) addFixture(asset, placed->collisionShape());
    if (m_sound) m_sound->stop();
}

void ZQComponentSlide::update(float) {
    if (m_animation) m_animation->setVisible(isEnabled());
    ZQPObjectAsset* asset = ownerAsset();
    // A running slide has movement off and the enabled flag on, so this cannot start it twice.
    if (!isEnabled() && asset && asset->isMovementEnabled() && m_pressed) startSlide();
}

void ZQComponentSlide::onOwnerStateChanged() {
    if (!owner() || (owner()->state() != kZQPObjectStateDying && owner()->state() != kZQPObjectStateRemoved)) return;
    if (isEnabled()) {
        // A slide cut short by death does not pass through endSlide: movement stays off and the
        // body keeps the slide's fixture.
        m_pressed = false;
        ZQComponent::setEnabled(false);
        if (m_animation) m_animation->setVisible(false);
    }
    if (m_sound) m_sound->stop();
}
