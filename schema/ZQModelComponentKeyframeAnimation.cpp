/*
 * Declares the attributes of a keyframe animation player and binds those its getters read; "Stop"
 * and "End" are ports without a field.
 */
#include "schema/ZQModelComponentKeyframeAnimation.h"

// The table is built on the first call and then shared by every instance; being a member function,
// it can name the private fields.
const ZQAttributeTable& ZQModelComponentKeyframeAnimation::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeKeyframeAnimation>("Animation").bind(&ZQModelComponentKeyframeAnimation::m_animation),
        zqattr::boolean("Looped").bind(&ZQModelComponentKeyframeAnimation::m_looped),
        zqattr::real("Speed", 1.0f).bind(&ZQModelComponentKeyframeAnimation::m_speed),
        zqattr::real("Transition Time", 0.5f).min(0).bind(&ZQModelComponentKeyframeAnimation::m_transitionTime),
        zqattr::boolean("Play").input().bind(&ZQModelComponentKeyframeAnimation::m_play),
        zqattr::port("Stop", 1),
        zqattr::port("End", 2),
    };
    return table;
}

ZQModelComponentKeyframeAnimation::ZQModelComponentKeyframeAnimation(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentKeyframeAnimation::ZQModelComponentKeyframeAnimation(const ZQModelComponentKeyframeAnimation& source) : ZQModelComponent(source) {
    // Without this the copy's getters would go through null pointers.
    bindAttributes(this, attributeTable());
}
