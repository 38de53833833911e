/*
 * Keeps a velocity of its own, loaded from the model, and writes it to the owner's body at each
 * update. setModel takes the starting values and hooks up the button event, setOwner hooks up the
 * contact event, and both lead to applyMultipliers, which changes the stored velocity for the
 * updates that follow. The model has to be set before the owner, because setOwner reads the event
 * from it.
 */
#include "components/ZQComponentMotor.h"

#include "common/ZQLog.h"
#include "components/ZQBehaviourValues.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAsset.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelComponentMotor.h"
#include "schema/ZQModelObjectAsset.h"

ZQComponentMotor::~ZQComponentMotor() {
    // Nothing may call into a motor that is gone.
    if (ZQPInputController::hasInstance()) ZQPInputController::getInstance()->removeActionListeners(this);
    zqLog("[ZQComponentMotor] deallocate");
}

void ZQComponentMotor::setModel(const std::shared_ptr<ZQModel>& model) {
    ZQComponent::setModel(model);
    if (!model) return;
    m_velocity = zqbehaviour::point(*model, "Linear Velocity");
    m_angularVelocity = zqbehaviour::number(*model, "Angular Velocity");
    if (zqbehaviour::text(*model, "Event") == "kEventButton")
        ZQPInputController::getInstance()->addActionListener(ZQPInputController::kActionButtonPressed, this, [this](cocos2d::Node*) { onButton(); }, 0);
}

void ZQComponentMotor::setOwner(ZQPObject* owner) {
    ZQComponent::setOwner(owner);
    auto* asset = dynamic_cast<ZQPObjectAsset*>(owner);
    if (!asset || !getModel() || zqbehaviour::text(*getModel(), "Event") != "kEventCollision") return;
    // The destructor does not withdraw this contact listener. Its weak reference expires together
    // with m_alive, so a later contact does nothing.
    std::weak_ptr<char> alive = m_alive;
    asset->addEventListener(ZQPObjectAsset::kContactListener, owner, [this, alive](ZQPObjectAsset*, ZQPObject* other) {
        if (!alive.expired()) onCollision(other);
    });
}

void ZQComponentMotor::onButton() { applyMultipliers(); }

void ZQComponentMotor::onCollision(ZQPObject* other) {
    if (!other || !(other->objectKind() & kZQPObjectUnit)) return;
    auto placed = std::dynamic_pointer_cast<ZQModelObjectAsset>(other->model());
    auto obstacle = placed ? std::dynamic_pointer_cast<ZQModelAssetObstacle>(placed->asset()) : nullptr;
    auto model = std::dynamic_pointer_cast<ZQModelComponentMotor>(getModel());
    if (obstacle && model && static_cast<int>(obstacle->id()) == model->affectedAsset()) applyMultipliers();
}

void ZQComponentMotor::applyMultipliers() {
    auto model = getModel();
    if (!model) return;
    const cocos2d::Vec2 linear = zqbehaviour::point(*model, "Linear Multiplier", cocos2d::Vec2(1.0f, 1.0f));
    m_velocity.x *= linear.x;
    m_velocity.y *= linear.y;
    m_angularVelocity *= zqbehaviour::number(*model, "Angular Multiplier", 1.0f);
}

void ZQComponentMotor::update(float) {
    b2Body* body = owner() ? owner()->physicsBody() : nullptr;
    if (!body || body->GetType() == b2_staticBody) return;
    const b2Vec2 current = body->GetLinearVelocity();
    // An axis multiplied down to 0 goes back to the body's own speed, while the angular velocity
    // below is written even at 0.
    zqb2::setLinearVelocity(body, b2Vec2(m_velocity.x != 0.0f ? m_velocity.x : current.x, m_velocity.y != 0.0f ? m_velocity.y : current.y));
    zqb2::setAngularVelocity(body, m_angularVelocity);
}
