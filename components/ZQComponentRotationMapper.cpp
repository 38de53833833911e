/*
 * Shows the animation frame that matches the angle of the owner's physics body, instead of letting
 * the animation play. setOwner makes the animation stopped and hidden, the first update with a
 * positive dt enables the component and so adds the animation to the asset's states, and updates
 * then pick the frame. A spawned shot or a dying owner takes it off again.
 */
#include "components/ZQComponentRotationMapper.h"

#include <cmath>

#include "components/ZQBehaviourValues.h"
#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPObjectAsset.h"
#include "schema/ZQAttributeAnimation.h"

namespace {

constexpr double kDegreesPerRadian = 57.29578;

}  // namespace

ZQComponentRotationMapper::~ZQComponentRotationMapper() {
    if (m_animation) m_animation->release();
}

void ZQComponentRotationMapper::setOwner(ZQPObject* owner) {
    ZQComponent::setOwner(owner);
    if (!owner || !getModel()) return;
    auto animation = zqbehaviour::reference<ZQAttributeAnimation>(*getModel(), "Animation");
    if (!animation || !(m_animation = ZQPAnimationObject::create(animation))) return;
    m_animation->setLocalZOrder(owner->getLocalZOrder());
    // Held until the destructor releases it.
    m_animation->retain();
    m_animation->setVisible(false);
    m_animation->stop();
}

void ZQComponentRotationMapper::setEnabled(bool on) {
    ZQComponent::setEnabled(on);
    auto* asset = dynamic_cast<ZQPObjectAsset*>(owner());
    if (!asset || !m_animation) return;
    if (isEnabled()) {
        asset->addAnimationState(kStatePriority, m_animation, nullptr);
    } else {
        asset->removeAnimationState(kStatePriority, m_animation, nullptr);
        m_animation->setVisible(false);
    }
}

void ZQComponentRotationMapper::reset() {
    if (owner()) owner()->setRotation(0.0f);
}

// Whole turns drop out and negative angles count back from the end: with 36 frames, 90 and 450
// degrees both give 9, and -90 gives 36 - 9 = 27.
int ZQComponentRotationMapper::frameForAngle(double degrees, int frames) {
    if (frames <= 0) return 0;
    const auto turns = static_cast<long long>(std::trunc(std::fabs(degrees) / 360.0 * frames));
    const int within = static_cast<int>(turns % frames);
    return degrees >= 0.0 ? within : frames - within;
}

void ZQComponentRotationMapper::update(float dt) {
    if (m_firstUpdate && dt > 0.0f) {
        m_firstUpdate = false;
        setEnabled(true);
    }
    if (!isEnabled()) return;
    ZQPObject* object = owner();
    // Tested at each enabled update, so enabling a spawned shot lasts only until the next one.
    if (object && object->isSpawnedShot()) {
        setEnabled(false);
        return;
    }
    b2Body* body = object ? object->physicsBody() : nullptr;
    const double angle = body ? static_cast<double>(body->GetAngle()) * kDegreesPerRadian : 0.0;
    if (m_animation) {
        const int frames = m_animation->durationInFrames();
        if (frames > 0) m_animation->setFrame(frameForAngle(angle, frames));
    }
}

void ZQComponentRotationMapper::onOwnerStateChanged() {
    if (!owner() || owner()->state() != kZQPObjectStateDying) return;
    // Calling the base directly skips the override, which would remove the animation even when it
    // has no frames.
    ZQComponent::setEnabled(false);
    auto* asset = dynamic_cast<ZQPObjectAsset*>(owner());
    if (asset && m_animation && m_animation->frameCount() > 0) {
        asset->removeAnimationState(kStatePriority, m_animation, nullptr);
        m_animation->setVisible(false);
    }
}
