/*
 * Keeps the hit points of a 2D object and shows the hits it takes. takeDamage does the arithmetic
 * at once and leaves a flag or a running death timer behind; the next update turns these into the
 * sound and animation, or into the request to destroy the owner. The model must be set before the
 * owner, because setOwner builds the damage animation from it.
 */
#include "components/ZQComponentHealth.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "components/ZQBehaviourValues.h"
#include "game2d/ZQPSoundOwners.h"
#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPObjectAsset.h"
#include "platform/ZQMonotonicClock.h"
#include "schema/ZQModelComponentHealth.h"
#include "services/ZQSound.h"

// The callback is cleared first because release gives up only this component's reference, and
// another holder could keep the animation running.
ZQComponentHealth::~ZQComponentHealth() {
    if (m_animation) {
        m_animation->onFinished = nullptr;
        m_animation->release();
    }
}

ZQPObjectAsset* ZQComponentHealth::ownerAsset() const { return dynamic_cast<ZQPObjectAsset*>(owner()); }

void ZQComponentHealth::setModel(const std::shared_ptr<ZQModel>& model) {
    ZQComponent::setModel(model);
    auto health = std::dynamic_pointer_cast<ZQModelComponentHealth>(model);
    m_health = health ? health->health() : 1;
    // A model asking for 0 or fewer points still starts with 1, as takeDamage refuses every hit at
    // 0.
    if (m_health <= 0) m_health = 1;
}

void ZQComponentHealth::setOwner(ZQPObject* owner) {
    ZQComponent::setOwner(owner);
    auto model = std::dynamic_pointer_cast<ZQModelComponentHealth>(getModel());
    if (!model || !owner) return;
    auto animationModel = model->takingDamageAnimation();
    if (!animationModel) return;
    ZQPAnimationObject* animation = ZQPAnimationObject::create(animationModel);
    if (!animation || animation->frameCount() <= 0) return;
    m_animation = animation;
    m_animation->setLocalZOrder(owner->getLocalZOrder());
    // This reference lasts until the destructor, so the same animation is reused for each hit.
    m_animation->retain();
    // The callback holds only a weak reference: once the component and its m_alive are gone it has
    // expired, and `this` is not touched.
    std::weak_ptr<char> alive = m_alive;
    m_animation->onFinished = [this, alive] {
        if (!alive.expired()) onDamageAnimationFinished();
    };
    m_animation->setVisible(false);
}

// The amount is subtracted, so a negative one heals: 3 points less -2 gives 5, while 3 less 5 is
// held at 0.
bool ZQComponentHealth::takeDamage(int amount, float protectionSeconds) {
    if (m_health <= 0) return false;
    const int64_t now = zqMonotonicTicks();
    // A hit exactly at the end of the window counts.
    if (now < m_protectedUntil) return false;
    // A hit of a game's numbers may be as large as any int, either way: the health stays one.
    const int64_t left = static_cast<int64_t>(m_health) - amount;
    m_health = static_cast<int>(std::clamp<int64_t>(left, 0, INT_MAX));
    // The protection counts in whole milliseconds. One that is not a number gives none; one
    // that reaches past the clock's range lasts as long as the clock does.
    const float milliseconds = std::trunc(protectionSeconds * 1000.0f);
    // Whole milliseconds left before the tick counter would overflow; capping to this keeps the
    // sum below in range.
    const int64_t longest = (INT64_MAX - std::max<int64_t>(now, 0)) / kZQTicksPerMillisecond;
    int64_t protection = 0;
    if (milliseconds >= static_cast<float>(longest)) protection = longest;
    else if (milliseconds > 0.0f) protection = static_cast<int64_t>(milliseconds);
    // For instance 0.25 s becomes 250 ms, then 250 times the ticks in a millisecond.
    m_protectedUntil = now + protection * kZQTicksPerMillisecond;
    if (m_health != 0) {
        // Only a hit that leaves some health sets this, so the final one starts no damage sound or
        // animation.
        m_damaged = true;
        return true;
    }
    if (!m_dying) {
        m_dying = true;
        m_deathTimer = zqbehaviour::number(*getModel(), "Death Delay");
    }
    return true;
}

void ZQComponentHealth::onDamageAnimationFinished() {
    if (!m_animation) return;
    if (ZQPObjectAsset* asset = ownerAsset()) asset->removeAnimationState(kStatePriority, m_animation, nullptr);
    m_animation->setVisible(false);
}

void ZQComponentHealth::onOwnerStateChanged() {
    if (!owner() || owner()->state() != kZQPObjectStateDying || !m_animation) return;
    onDamageAnimationFinished();
}

void ZQComponentHealth::update(float dt) {
    if (m_dying) {
        m_deathTimer -= dt;
        if (m_deathTimer <= 0.0f) {
            if (ZQPObjectAsset* asset = ownerAsset()) asset->requestDestroy();
            // Cleared so that the destruction is asked for once.
            m_dying = false;
        }
        return;
    }
    if (!m_damaged) return;
    // Several hits between two updates share one sound and one restart of the animation.
    m_damaged = false;
    auto model = std::dynamic_pointer_cast<ZQModelComponentHealth>(getModel());
    if (model && model->takingDamageSound()) ZQSound::playAutoRelease(model->takingDamageSound(), kZQFieldSoundOwner, false, false);
    ZQPObjectAsset* asset = ownerAsset();
    if (m_animation && asset) {
        m_animation->play();
        // Removed and added again, the state becomes the current one.
        m_animation->retain();
        asset->removeAnimationState(kStatePriority, m_animation, nullptr);
        asset->addAnimationState(kStatePriority, m_animation, nullptr);
        m_animation->release();
    }
}
