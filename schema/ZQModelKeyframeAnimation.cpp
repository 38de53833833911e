/*
 * Derives an animation's file path from the model's id and reads its length through a pointer that
 * the attribute table binds. "Hash" is declared without a field, so no getter here returns it.
 */
#include "schema/ZQModelKeyframeAnimation.h"

#include "model/ZQAttributeFloat.h"
#include "schema/ZQResourcePath.h"

const ZQAttributeTable& ZQBaseModelKeyframeAnimation::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::text("Hash"),
        zqattr::real("Duration").bind(&ZQBaseModelKeyframeAnimation::m_duration),
    };
    return table;
}

ZQBaseModelKeyframeAnimation::ZQBaseModelKeyframeAnimation(const std::string& name) : ZQModel(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelKeyframeAnimation::ZQBaseModelKeyframeAnimation(const ZQBaseModelKeyframeAnimation& source)
    : ZQModel(source) {
    bindAttributes(this, attributeTable());
}

std::string ZQBaseModelKeyframeAnimation::filePath() const {
    return zqResourcePath("data", "/animations/ZQModelKeyframeAnimation_ID", id(), "pack_animation");
}

// Gives 0 seconds when no attribute is bound.
float ZQBaseModelKeyframeAnimation::duration() const { return m_duration ? m_duration->value() : 0.0f; }
