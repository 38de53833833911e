/*
 * Builds a node whose children are the image entries of an animation model, then drives and styles
 * them as a group. Its owner calls update, which advances the clock and hands the frame time down
 * to the children; tint, alpha and blending are passed down the same way. The children list is the
 * only record of the parts, so each operation walks it.
 */
#include "game2d/ZQPAnimationObjectStandIn.h"

#include <algorithm>
#include <new>

#include "engine/2d/Sprite.h"
#include "game2d/ZQPObjectImage.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelObjectImage.h"

// Frame-list entries that are not images are skipped, and a null model gives an empty node that
// update leaves alone. The result is autoreleased, so the caller must add it to a parent or retain
// it.
ZQPAnimationObject* ZQPAnimationObject::create(const std::shared_ptr<ZQModelAnimation>& model, cocos2d::Node*, int) {
    auto* object = new (std::nothrow) ZQPAnimationObject();
    if (!object) return nullptr;
    object->init();
    object->m_model = model;
    if (model) {
        for (const auto& frame : model->frames()) {
            auto image = ZQModelObjectImage::castFrom(frame);
            if (!image) continue;
            ZQPObjectImage* part = ZQPObjectImage::create(image, model->speed(), model->isLoop());
            // Cascading lets a tint or opacity set on the part reach the sprites beneath it.
            part->setCascadeColorEnabled(true);
            part->setCascadeOpacityEnabled(true);
            object->addChild(part, image->zDepth());
        }
    }
    object->setCascadeOpacityEnabled(true);
    object->autorelease();
    return object;
}

void ZQPAnimationObject::play() {
    m_time = 0.0f;
    m_playing = true;
    for (cocos2d::Node* child : getChildren())
        if (auto* image = dynamic_cast<ZQPObjectImage*>(child)) image->play();
}

void ZQPAnimationObject::stop() { m_playing = false; }

void ZQPAnimationObject::update(float dt) {
    if (!isVisible() || !m_model) return;
    // The clock runs at the model's speed: with speed 2 and duration 3, the end comes just after
    // 1.5 seconds.
    m_time += dt * m_model->speed();
    // Children get the unscaled time, since each was given the speed when it was created.
    for (cocos2d::Node* child : getChildren()) child->update(dt);
    if (m_model->duration() > 0.0f && m_time > m_model->duration()) {
        // The clock is reset before the callback, so a callback that calls play finds a consistent
        // state. Time past the end is dropped.
        m_time = 0.0f;
        if (onFinished) onFinished();
    }
}

void ZQPAnimationObject::setColor(const cocos2d::Color4F& color) {
    setAlpha(color.a);
    // Clamping comes before the cast because a float outside the byte's range has no defined
    // conversion; 0.5 becomes 127.
    const cocos2d::Color3B tint(static_cast<uint8_t>(std::clamp(color.r, 0.0f, 1.0f) * 255.0f),
                                static_cast<uint8_t>(std::clamp(color.g, 0.0f, 1.0f) * 255.0f),
                                static_cast<uint8_t>(std::clamp(color.b, 0.0f, 1.0f) * 255.0f));
    for (cocos2d::Node* child : getChildren()) child->setColor(tint);
}

void ZQPAnimationObject::setAlpha(float alpha) {
    for (cocos2d::Node* child : getChildren())
        if (auto* image = dynamic_cast<ZQPObjectImage*>(child)) image->setAlpha(alpha);
}

void ZQPAnimationObject::setAdditiveBlending(bool additive) {
    const cocos2d::BlendFunc blend = additive ? cocos2d::BlendFunc::ADDITIVE : cocos2d::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // The sprites sit one level below the parts, so the blend is set on grandchildren.
    for (cocos2d::Node* child : getChildren())
        for (cocos2d::Node* part : child->getChildren())
            if (auto* sprite = dynamic_cast<cocos2d::Sprite*>(part)) sprite->setBlendFunc(blend);
}

cocos2d::Rect ZQPAnimationObject::getBoundingBox() const {
    cocos2d::Rect box;
    bool first = true;
    for (cocos2d::Node* child : getChildren()) {
        const cocos2d::Rect part = child->getBoundingBox();
        // The first box is taken as it is: merging it with the empty rectangle would stretch the
        // result to the origin. Without children the result is an empty rectangle.
        if (first) box = part;
        else box = box.unionWithRect(part);
        first = false;
    }
    return box;
}
