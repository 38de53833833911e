/*
 * Turns a sprite container into an animation: the target is emptied or newly made, then given one
 * image object that shows the container. The loop flag goes from the attribute into a new
 * animation, and on loading from the target back into the attribute.
 */
#include "schema/ZQAttributeAnimation.h"

#include "model/ZQModelController.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelSpriteContainer.h"

namespace {

constexpr float kNewAnimationDuration = 3.0f;
constexpr float kSecondsPerFrame = 1.0f / 30.0f;

}  // namespace

void ZQBaseAttributeAnimation::setSpriteContainer(const std::shared_ptr<ZQModelSpriteContainer>& container) {
    if (m_target) {
        m_target->removeAllFrames();
    } else {
        auto animation = ZQModelController::getInstance()->createRegisteredModel<ZQModelAnimation>("");
        animation->setLoop(m_loop);
        animation->setDuration(kNewAnimationDuration);
        retarget(animation);
    }
    m_spriteContainer = container;
    if (container) {
        // The animation shows the container through one image object named after it.
        auto image = ZQModelObjectImage::create(container->name());
        ZQModelController::getInstance()->addModel(image);
        image->setImage(container);
        m_target->addChild(image, false);
        // A container of 45 frames lasts 45 / 30 = 1.5 s; with no container, a newly made
        // animation keeps its 3 s.
        m_target->setDuration(static_cast<float>(container->frames().size()) * kSecondsPerFrame);
    }
    valueChanged(kValueChanged);
}

void ZQBaseAttributeAnimation::unpackConnections(ZQPackContext& context) {
    ZQBaseAttributeOwnedModel::unpackConnections(context);
    if (m_target) m_loop = m_target->isLoop();
}
