/*
 * Stores the place and look of a 2D object in attributes and computes from them what is seen at a
 * given time. An animated value is the stored value plus the offset of its curve, so playing an
 * animation does not alter what is stored. The edge-sticking position builds on the animated one
 * and then corrects each axis by itself for the difference between the design size and the visible
 * size.
 */
#include "schema/ZQModelObject.h"

#include "engine/base/Director.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributePoint.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelSpriteContainer.h"

namespace {

// Stands in as the size of an object that has no main visual, so that callers still get a
// non-empty area.
const cocos2d::Size kObjectSizeWithoutVisual(100.0f, 100.0f);

// One axis of the stick-to-edge rule. The thresholds are compared in double precision and
// strictly, so a coordinate exactly at 30% or 70% of the design size stays.
float stickAxisToEdge(float position, float design, float visible) {
    // The visible area is centred on the design area, so this is the gap on each side; it is
    // negative when more than the design size is visible, and the same formulas then move objects
    // outward.
    const float margin = (design - visible) * 0.5f;
    // With design 1000 and visible 800 the margin is 100, and 900 becomes 100 + 800 - 100 = 800:
    // still 100 from the visible edge, which lies at 900.
    if (static_cast<double>(position) > 0.7 * design) return margin + visible - (design - position);
    // With the same sizes, 200 becomes 300, still 200 from the visible edge at 100, while 500
    // meets neither test and stays.
    if (static_cast<double>(position) < 0.3 * design) return position + margin;
    return position;
}

}  // namespace

const ZQAttributeTable& ZQBaseModelObject::attributeTable() {
    using C = ZQBaseModelObject;
    static const ZQAttributeTable table = {
        zqattr::point("Position").bind(&C::m_position),
        zqattr::real("Rotation").bind(&C::m_rotation),
        zqattr::point("Scale", 1.0f, 1.0f).bind(&C::m_scale),
        zqattr::real("Opacity", 1.0f).bind(&C::m_opacity),
        zqattr::integer("Z Depth").bind(&C::m_zDepth),
        zqattr::boolean("Hidden").bind(&C::m_hidden),
    };
    return table;
}

ZQBaseModelObject::ZQBaseModelObject(const std::string& name) : ZQModelCompound(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelObject::ZQBaseModelObject(const ZQBaseModelObject& source) : ZQModelCompound(source) {
    bindAttributes(this, attributeTable());
}

cocos2d::Size ZQBaseModelObject::contentSize(float time) const {
    // The virtual call lets a derived class supply the picture and so the size; "Scale" is not
    // applied to the result.
    auto visual = mainVisual();
    return visual ? visual->frameSourceSizeAt(time) : kObjectSizeWithoutVisual;
}

const cocos2d::Vec2& ZQBaseModelObject::position() const { return m_position->value(); }
float ZQBaseModelObject::rotation() const { return m_rotation->value(); }
const cocos2d::Vec2& ZQBaseModelObject::scale() const { return m_scale->value(); }
float ZQBaseModelObject::opacity() const { return m_opacity->value(); }
int ZQBaseModelObject::zDepth() const { return m_zDepth->value(); }
bool ZQBaseModelObject::isHidden() const { return m_hidden->value(); }

cocos2d::Vec2 ZQBaseModelObject::positionAt(float time, int animationId) const {
    return m_position->value() + m_position->animationOffset(time, animationId);
}

cocos2d::Vec2 ZQBaseModelObject::positionAnimationDelta(float time, int animationId) const {
    return m_position->animationOffset(time, animationId);
}

float ZQBaseModelObject::rotationAt(float time, int animationId) const {
    return m_rotation->value() + m_rotation->animationOffset(time, animationId);
}

float ZQBaseModelObject::rotationAnimationDelta(float time, int animationId) const {
    return m_rotation->animationOffset(time, animationId);
}

cocos2d::Vec2 ZQBaseModelObject::scaleAt(float time, int animationId) const {
    // The offset is added, not multiplied: a stored scale of 2 with an offset of 0.5 gives 2.5.
    return m_scale->value() + m_scale->animationOffset(time, animationId);
}

cocos2d::Vec2 ZQBaseModelObject::scaleAnimationDelta(float time, int animationId) const {
    return m_scale->animationOffset(time, animationId);
}

float ZQBaseModelObject::opacityAt(float time, int animationId) const {
    // The sum is returned as it is, without being limited here: 0.8 with an offset of -0.3 gives
    // 0.5, and 1 with an offset of 0.5 gives 1.5.
    return m_opacity->value() + m_opacity->animationOffset(time, animationId);
}

const cocos2d::Vec2& ZQBaseModelObject::positionVariableValue() const { return m_position->variableValue(); }

cocos2d::Vec2 ZQBaseModelObject::randomPosition() const { return m_position->randomizedValue(); }

float ZQBaseModelObject::randomRotation() const { return m_rotation->randomizedValue(); }

void ZQBaseModelObject::setPosition(const cocos2d::Vec2& position) { m_position->setValue(position); }

void ZQBaseModelObject::setScale(const cocos2d::Vec2& scale) { m_scale->setValue(scale); }

void ZQBaseModelObject::setZDepth(int zDepth) { m_zDepth->setValue(zDepth); }

cocos2d::Vec2 ZQBaseModelObject::stickToEdgePosition(float time, int animationId) const {
    // The animation is applied first, so the side an object sticks to follows its current position
    // and can change while it moves.
    const cocos2d::Vec2 position = positionAt(time, animationId);
    const cocos2d::Size design = ZQModelGeneralSettings::getInstance()->designSize();
    const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    return cocos2d::Vec2(stickAxisToEdge(position.x, design.width, visible.width),
                         stickAxisToEdge(position.y, design.height, visible.height));
}
