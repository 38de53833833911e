/*
 * Turns trigger events into request flags and acts on them in update, which also sets the owner's
 * body velocity. setModel must come before setOwner, which reads the event and animation from the
 * model. The trigger and contact callbacks change nothing but the flags, and update takes these in
 * a fixed order: exclusive, activate, deactivate. setActive does the switching, and
 * computeVelocity fixes the velocity once for the whole activation. onOwnerStateChanged undoes an
 * activation when the owner starts dying, since setActive refuses by then.
 */
#include "components/ZQComponentMove.h"

#include "components/ZQBehaviourValues.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPSoundOwners.h"
#include "components/ZQComponentIsoJump.h"
#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPObjectAsset.h"
#include "game2d/ZQSwitchStates.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "schema/ZQModelComponentMove.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelObjectAsset.h"
#include "services/ZQSound.h"

namespace {

// Any character or unit; any character; any unit. Other values name an asset id.
constexpr int kAnyPartner = -1;
constexpr int kAnyCharacter = -2;
constexpr int kAnyUnit = -3;

bool isCharacterOrUnit(const ZQPObject* object) {
    return object && (object->objectKind() & (kZQPObjectCharacter | kZQPObjectUnit)) != 0;
}

// Box2D's setters leave a static body alone and wake the body for a non-zero value.
void setLinearVelocity(b2Body* body, const b2Vec2& velocity) {
    if (body->GetType() == b2_staticBody) return;
    zqb2::setLinearVelocity(body, velocity);
}

void setAngularVelocity(b2Body* body, float velocity) {
    if (body->GetType() == b2_staticBody) return;
    zqb2::setAngularVelocity(body, velocity);
}

}  // namespace

// The base setter changes the flag alone; this class's own setEnabled would go through the
// switching-off steps of setActive.
ZQComponentMove::ZQComponentMove() { ZQComponent::setEnabled(false); }

ZQComponentMove::~ZQComponentMove() {
    if (ZQPInputController::hasInstance()) ZQPInputController::getInstance()->removeActionListeners(this);
    // Balances the retain in setOwner.
    if (m_animation) m_animation->release();
    delete m_sound;
}

std::shared_ptr<ZQModelComponentMove> ZQComponentMove::moveModel() const {
    return std::dynamic_pointer_cast<ZQModelComponentMove>(getModel());
}

ZQPObjectAsset* ZQComponentMove::ownerAsset() const { return dynamic_cast<ZQPObjectAsset*>(owner()); }

void ZQComponentMove::setModel(const std::shared_ptr<ZQModel>& model) {
    ZQComponent::setModel(model);
    if (!model) return;
    m_trigger = ZQBehaviourTrigger::parse(zqbehaviour::text(*model, "Event"));
    m_trigger.listen(
        this, [this](cocos2d::Node* source) { onTriggerDown(source); },
        [this](cocos2d::Node* source) { onTriggerUp(source); });
    const std::string operation = zqbehaviour::text(*model, "Mathematical Operation");
    if (operation == "kAdd") m_operation = kAdd;
    else if (operation == "kMultiply") m_operation = kMultiply;
    if (auto sound = zqbehaviour::reference<ZQAttributeSound>(*model, "Sound"))
        m_sound = new ZQSound(sound, kZQFieldSoundOwner);
}

void ZQComponentMove::setOwner(ZQPObject* owner) {
    ZQComponent::setOwner(owner);
    auto model = getModel();
    if (!model || !owner) return;
    auto animation = zqbehaviour::reference<ZQAttributeAnimation>(*model, "Animation");
    if (animation) {
        m_animation = ZQPAnimationObject::create(animation);
        if (m_animation && m_animation->frameCount() > 0) {
            m_animation->setLocalZOrder(owner->getLocalZOrder());
            m_animation->retain();
            m_animation->setVisible(false);
        } else {
            // An animation without frames was not retained, so the pointer must not stay.
            // showState then falls back to the asset's own collision shape.
            m_animation = nullptr;
        }
    }
    const std::string event = zqbehaviour::text(*model, "Event");
    if (event == "kEventCollision") {
        if (ZQPObjectAsset* asset = ownerAsset()) {
            std::weak_ptr<char> alive = m_alive;
            asset->addEventListener(ZQPObjectAsset::kContactListener, owner,
                                    [this, alive](ZQPObjectAsset* self, ZQPObject* other) {
                                        if (!alive.expired()) onCollision(self, other);
                                    });
        }
    } else if (event == "kEventStart") {
        // The start event just files a request; the first update that finds no enabled jump
        // carries it out.
        m_activateRequested = true;
    }
}

void ZQComponentMove::onTriggerDown(cocos2d::Node* source) {
    if (!m_trigger.isFromControl(source)) return;
    // With "Activate On Release" a press does nothing and onTriggerUp makes the request instead.
    if (!zqbehaviour::flag(*getModel(), "Activate On Release") && !isEnabled()) {
        m_activateRequested = true;
        m_exclusiveRequested = true;
    }
}

void ZQComponentMove::onTriggerUp(cocos2d::Node* source) {
    if (!m_trigger.isFromControl(source)) return;
    if (zqbehaviour::flag(*getModel(), "Activate On Release")) {
        if (!isEnabled()) m_activateRequested = true;
    } else if (isEnabled()) {
        m_deactivateRequested = true;
    } else {
        // The control was let go before an update took up the press: the request is withdrawn, so
        // the move does not start with nothing left to end it.
        m_activateRequested = false;
        m_exclusiveRequested = false;
    }
}

void ZQComponentMove::onCollision(ZQPObject*, ZQPObject* other) {
    if (isEnabled() || !isCharacterOrUnit(owner()) || !isCharacterOrUnit(other)) return;
    auto model = moveModel();
    if (!model) return;
    const int affected = model->affectedAsset();
    // The negative codes accept a kind of object; another value must equal the asset id of the
    // other object. For example, -2 accepts any character, while 7 accepts the objects placed from
    // asset 7.
    bool accepted = affected == kAnyPartner || (affected == kAnyCharacter && (other->objectKind() & kZQPObjectCharacter)) ||
                    (affected == kAnyUnit && (other->objectKind() & kZQPObjectUnit));
    if (!accepted) {
        auto placed = std::dynamic_pointer_cast<ZQModelObjectAsset>(other->model());
        auto asset = placed ? placed->asset() : nullptr;
        accepted = asset && static_cast<int>(asset->id()) == affected;
    }
    if (accepted) {
        m_activateRequested = true;
        m_exclusiveRequested = true;
    }
}

// Without an owner the answer is false, so a behaviour that has none can still be switched.
bool ZQComponentMove::ownerIsGone() const {
    const ZQPObject* object = owner();
    return object && (object->state() == kZQPObjectStateDying || object->state() == kZQPObjectStateRemoved);
}

void ZQComponentMove::showState(bool shown) {
    ZQPObjectAsset* asset = ownerAsset();
    if (!asset) return;
    auto model = getModel();
    // The state is taken away with the same priority, animation and shape it was added with, so
    // the model's shape must not change while the move is on.
    if (m_animation) {
        auto shape = zqbehaviour::reference<ZQAttributeShape>(*model, "Collision Shape");
        if (shown) {
            m_animation->play();
            asset->addAnimationState(kStatePriority, m_animation, shape);
        } else {
            asset->removeAnimationState(kStatePriority, m_animation, shape);
            m_animation->setVisible(false);
            m_animation->stop();
        }
        return;
    }
    // Without an animation the state still takes its priority, with a null animation and the shape
    // the asset already has.
    auto placed = asset->assetModel();
    auto ownShape = placed ? placed->collisionShape() : nullptr;
    if (shown) asset->addAnimationState(kStatePriority, nullptr, ownShape);
    else asset->removeAnimationState(kStatePriority, nullptr, ownShape);
}

void ZQComponentMove::setActive(bool on, bool keepCurrentVelocity) {
    // Refusing an unchanged value keeps the sound, the switch inversion and the animation state
    // from being applied twice in a row.
    if (on == isEnabled() || ownerIsGone()) return;
    ZQComponent::setEnabled(on);
    if (on) {
        if (zqbehaviour::flag(*getModel(), "Forced Switch Button")) ZQSwitchStates::invertAll();
        if (m_sound) m_sound->play(false, false);
        if (owner()) owner()->setMovementEnabled(false);
        m_timeLeft = zqbehaviour::number(*getModel(), "Timeout");
        showState(true);
        computeVelocity(keepCurrentVelocity);
    } else {
        showState(false);
        if (owner()) owner()->setMovementEnabled(true);
    }
}

// Starts from the body's velocity at activation and combines it with the model's values. With a
// body speed of 3 and a model value of 2, kAdd gives 5, kMultiply gives 6 and the default gives 2.
// An axis the model does not give keeps the recorded speed, but update does not write it back.
void ZQComponentMove::computeVelocity(bool keepCurrentVelocity) {
    auto model = moveModel();
    b2Body* body = owner() ? owner()->physicsBody() : nullptr;
    if (body) {
        m_velocity = cocos2d::Vec2(body->GetLinearVelocity().x, body->GetLinearVelocity().y);
        m_angularVelocity = body->GetAngularVelocity();
        if (keepCurrentVelocity || !model) return;
        auto combine = [this](float current, float value) {
            switch (m_operation) {
                case kAdd: return current + value;
                case kMultiply: return current * value;
                default: return value;
            }
        };
        if (model->hasLinearVelocityX()) m_velocity.x = combine(m_velocity.x, model->linearVelocity().x);
        if (model->hasLinearVelocityY()) m_velocity.y = combine(m_velocity.y, model->linearVelocity().y);
        if (model->hasAngularVelocity()) m_angularVelocity = combine(m_angularVelocity, model->angularVelocity());
        return;
    }
    if (keepCurrentVelocity) {
        m_velocity = cocos2d::Vec2::ZERO;
        m_angularVelocity = 0.0f;
        return;
    }
    // Without a body there is no current velocity to add to or multiply.
    if (!model || m_operation == kMultiply) return;
    if (model->hasLinearVelocityX()) m_velocity.x = model->linearVelocity().x;
    if (model->hasLinearVelocityY()) m_velocity.y = model->linearVelocity().y;
    if (model->hasAngularVelocity()) m_angularVelocity = model->angularVelocity();
}

void ZQComponentMove::update(float dt) {
    if (m_exclusiveRequested && owner()) {
        // Cleared before the loop, because another move with the same request calls update on this
        // one in turn, and the two would otherwise call each other without end.
        m_exclusiveRequested = false;
        for (ZQComponent* behaviour : owner()->behavioursCopy()) {
            auto* move = dynamic_cast<ZQComponentMove*>(behaviour);
            if (!move) continue;
            // Lets the other move use up its own pending requests first. Switching it off before
            // that would leave an activation waiting for its next update.
            if (move != this) move->update(dt);
            move->setEnabled(false);
        }
    }
    if (m_activateRequested) {
        // While an isometric jump is on, the whole update ends here with the request kept, so the
        // move starts once the jump is over.
        if (owner())
            for (ZQComponent* behaviour : owner()->behavioursCopy())
                if (auto* jump = dynamic_cast<ZQComponentIsoJump*>(behaviour); jump && jump->isEnabled()) return;
        m_activateRequested = false;
        setEnabled(true);
    }
    if (m_deactivateRequested) {
        m_deactivateRequested = false;
        setEnabled(false);
    }
    auto model = moveModel();
    ZQPObjectAsset* asset = ownerAsset();
    b2Body* body = owner() ? owner()->physicsBody() : nullptr;
    // The velocity is written again at each update, so contacts and gravity do not wear it down.
    // Axes the model does not give are left to the physics.
    if (isEnabled() && model && owner()->isActivated() && !(asset && asset->isStopped()) && body) {
        b2Vec2 velocity = body->GetLinearVelocity();
        if (model->hasLinearVelocityX()) velocity.x = m_velocity.x;
        if (model->hasLinearVelocityY()) velocity.y = m_velocity.y;
        setLinearVelocity(body, velocity);
        if (model->hasAngularVelocity()) setAngularVelocity(body, m_angularVelocity);
    }
    // A "Timeout" of 0 sets no limit. With 0.05 and steps of 0.02 the rest is 0.03, 0.01, then
    // -0.01: the third update files the request and the fourth switches the move off.
    if (isEnabled() && m_timeLeft > 0.0f) {
        m_timeLeft -= dt;
        if (m_timeLeft <= 0.0f) m_deactivateRequested = true;
    }
}

void ZQComponentMove::onOwnerStateChanged() {
    if (!owner() || owner()->state() != kZQPObjectStateDying || !isEnabled()) return;
    // Goes round setActive, which does nothing for a dying owner, and repeats its cleanup: the
    // animation state is removed and the owner's own motion is allowed again.
    ZQComponent::setEnabled(false);
    if (ZQPObjectAsset* asset = ownerAsset()) {
        if (m_animation) {
            asset->removeAnimationState(kStatePriority, m_animation,
                                        zqbehaviour::reference<ZQAttributeShape>(*getModel(), "Collision Shape"));
            m_animation->setVisible(false);
        } else {
            auto placed = asset->assetModel();
            asset->removeAnimationState(kStatePriority, nullptr, placed ? placed->collisionShape() : nullptr);
        }
    }
    owner()->setMovementEnabled(true);
}
