/*
 * Turns a container's sprite children into something to draw: an engine sprite with a running
 * frame animation, or a single frame, texture or size picked by index or time. The frames come
 * from the tracked child list, and their pictures from the sprite-frame cache or from image files.
 * The engine plays the animation by itself once getSprite has started it, whereas the time-based
 * lookups compute the frame anew on each call.
 */
#include "schema/ZQModelSpriteContainer.h"

#include <cmath>

#include "common/ZQLog.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"

namespace {

constexpr float kFramesPerSecond = 30.0f;

// The frame index that `position` (in frames) falls on, wrapped into `count`. Negative,
// infinite and NaN positions show the first frame rather than converting out of range.
size_t wrappedFrameIndex(float position, size_t count) {
    // The test is negated because comparisons with NaN are false: "position < 0" would let NaN
    // through to the conversion.
    if (!(position >= 0.0f) || std::isinf(position)) return 0;
    // The wrap is done in floating point, before the conversion, so a huge position still fits
    // size_t. Position 7.9 with 3 frames becomes 7, then frame 1. The count must not be zero,
    // which frameAt ensures.
    return static_cast<size_t>(std::fmod(std::trunc(static_cast<double>(position)), static_cast<double>(count)));
}

}  // namespace

const ZQAttributeTable& ZQBaseModelSpriteContainer::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::real("Animation Speed", 1).bind(&ZQBaseModelSpriteContainer::m_animationSpeed),
        zqattr::real("Duration").bind(&ZQBaseModelSpriteContainer::m_duration),
        zqattr::boolean("Excluded From Atlas").bind(&ZQBaseModelSpriteContainer::m_excludedFromAtlas),
        zqattr::boolean("Has Alpha").bind(&ZQBaseModelSpriteContainer::m_hasAlpha),
    };
    return table;
}

ZQBaseModelSpriteContainer::ZQBaseModelSpriteContainer(const std::string& name)
    : ZQChildTrackingModel(name, zqIsExactly<ZQModelSprite>) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelSpriteContainer::ZQBaseModelSpriteContainer(const ZQBaseModelSpriteContainer& source)
    : ZQChildTrackingModel(source) {
    // The attribute pointers are not taken over from the source and start out null here, so they
    // are set through the same table as in the other constructor.
    bindAttributes(this, attributeTable());
}

cocos2d::Sprite* ZQBaseModelSpriteContainer::getSprite(float speedFactor, bool loop) const {
    // A copy keeps the frames alive for the call whatever the engine calls do.
    const auto frames = trackedChildren();
    if (frames.empty()) {
        zqLog("ZQBaseModelSpriteContainer::getSprite - no sprites are contained");
        return nullptr;
    }
    cocos2d::Sprite* sprite = frames.front()->createSprite();
    if (!sprite) {
        zqLog("ZQBaseModelSpriteContainer::getSprite - a sprite model does not contain a sprite");
        return nullptr;
    }
    // A still picture runs no action, so a search for kFrameAnimationTag finds nothing on it.
    if (frames.size() == 1) return sprite;

    cocos2d::Animation* animation = cocos2d::Animation::create();
    // A frame missing from the sprite-frame cache is left out, which shortens the animation
    // instead of failing the call.
    for (const auto& frame : frames)
        if (cocos2d::SpriteFrame* spriteFrame = frame->spriteFrame()) animation->addSpriteFrame(spriteFrame);
    // With speedFactor 2 and "Animation Speed" 1 a frame lasts 1/60 s; with 2 and 0.5 the two
    // cancel out to 1/30 s.
    const double delay =
        (1.0 / kFramesPerSecond) / static_cast<double>(speedFactor) / static_cast<double>(animationSpeed());
    animation->setDelayPerUnit(static_cast<float>(delay));

    cocos2d::Animate* animate = cocos2d::Animate::create(animation);
    // The casts give both branches one type, which the conditional operator needs.
    cocos2d::Action* action = loop ? static_cast<cocos2d::Action*>(cocos2d::RepeatForever::create(animate))
                                   : static_cast<cocos2d::Action*>(cocos2d::Repeat::create(animate, 1));
    action->setTag(kFrameAnimationTag);
    sprite->runAction(action);
    return sprite;
}

cocos2d::SpriteFrame* ZQBaseModelSpriteContainer::getSpriteFrame(unsigned index) const {
    const auto frames = trackedChildren();
    if (frames.empty()) {
        zqLog("ZQBaseModelSpriteContainer::getSpriteFrame - no sprites are contained");
        return nullptr;
    }
    // Index 7 with 3 frames gives frame 1. The empty check above also keeps the remainder from
    // dividing by zero.
    return frames[index % frames.size()]->spriteFrame();
}

cocos2d::Texture2D* ZQBaseModelSpriteContainer::getTexture(unsigned index) const {
    const auto frames = trackedChildren();
    // The index is not wrapped, unlike in getSpriteFrame. Null can also mean that the frame exists
    // but neither of its files loads.
    return index < frames.size() ? frames[index]->texture() : nullptr;
}

std::shared_ptr<ZQModelSprite> ZQBaseModelSpriteContainer::frameAt(float time) const {
    const auto& frames = trackedChildren();
    if (frames.empty()) return nullptr;
    // At speed 1, time 0.5 s gives position 15, which with 4 frames is index 3. The speedFactor of
    // getSprite plays no part, so this matches a looping sprite only when that factor is 1.
    const float position = animationSpeed() * time * kFramesPerSecond;
    return frames[wrappedFrameIndex(position, frames.size())];
}

cocos2d::Size ZQBaseModelSpriteContainer::frameSizeAt(float time) const {
    auto frame = frameAt(time);
    return frame ? frame->size() : cocos2d::Size();
}

cocos2d::Size ZQBaseModelSpriteContainer::frameSourceSizeAt(float time) const {
    auto frame = frameAt(time);
    return frame ? frame->sourceSize() : cocos2d::Size();
}

// The fallback equals the default in the attribute table, so a missing attribute means normal
// speed.
float ZQBaseModelSpriteContainer::animationSpeed() const { return m_animationSpeed ? m_animationSpeed->value() : 1.0f; }

float ZQBaseModelSpriteContainer::duration() const { return m_duration ? m_duration->value() : 0.0f; }

bool ZQBaseModelSpriteContainer::hasAlpha() const { return m_hasAlpha && m_hasAlpha->value(); }

bool ZQBaseModelSpriteContainer::isExcludedFromAtlas() const {
    return m_excludedFromAtlas && m_excludedFromAtlas->value();
}

void ZQBaseModelSpriteContainer::setExcludedFromAtlas(bool excluded) {
    if (m_excludedFromAtlas) m_excludedFromAtlas->setValue(excluded);
}
