/*
 * Keeps an entity's placement, flags and animation length in attributes, which its methods read
 * and write through bound member pointers. Position, rotation and scale each have a stored value
 * and keyframe curves, handled apart: the plain getters and setters use the value, the "At" and
 * "Key" forms use the curves. Both curve forms pass the same animation id, so a key set here shows
 * up in the matching "At" getter.
 */
#include "schema/ZQModelEntity.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeVector3D.h"

namespace {
// Entities play the curves of this animation id.
constexpr int kEntityAnimation = 0;
}  // namespace

const ZQAttributeTable& ZQModelEntity::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::vector3("Position").bind(&ZQModelEntity::m_position),
        zqattr::vector3("Rotation").bind(&ZQModelEntity::m_rotation),
        zqattr::vector3("Scale", 1.0f, 1.0f, 1.0f).bind(&ZQModelEntity::m_scale),
        zqattr::boolean("Hidden").bind(&ZQModelEntity::m_hidden),
        zqattr::boolean("Locked").bind(&ZQModelEntity::m_locked),
        zqattr::integer("Duration", 100).bind(&ZQModelEntity::m_duration),
        zqattr::boolean("Looped").bind(&ZQModelEntity::m_looped),
        zqattr::real("Global Z").bind(&ZQModelEntity::m_globalZ),
    };
    return table;
}

ZQModelEntity::ZQModelEntity(const std::string& name) : ZQModel(name) { declareAttributes(this, attributeTable()); }

// The pointers are null in a copy until bound here, and every getter and setter below relies on
// them.
ZQModelEntity::ZQModelEntity(const ZQModelEntity& source) : ZQModel(source) { bindAttributes(this, attributeTable()); }

cocos2d::Vec3 ZQModelEntity::position() const { return m_position->value(); }
// With a stored x of 2 and a curve part of 0.5 at this time, the entity stands at x 2.5, or 125
// scene units.
cocos2d::Vec3 ZQModelEntity::positionAt(float time) const { return m_position->animationOffset(time, kEntityAnimation); }
cocos2d::Vec3 ZQModelEntity::rotation() const { return m_rotation->value(); }
cocos2d::Vec3 ZQModelEntity::rotationAt(float time) const { return m_rotation->animationOffset(time, kEntityAnimation); }
cocos2d::Vec3 ZQModelEntity::scale() const { return m_scale->value(); }
// This part is added to the stored scale, not multiplied: a stored 1 and a part of 0.5 give 1.5.
cocos2d::Vec3 ZQModelEntity::scaleAt(float time) const { return m_scale->animationOffset(time, kEntityAnimation); }

// Can be true while the "At" getters give 0, when the curves belong to another animation id.
bool ZQModelEntity::isAnimated() const {
    return m_position->hasAnimations() || m_rotation->hasAnimations() || m_scale->hasAnimations();
}

void ZQModelEntity::setPosition(const cocos2d::Vec3& value) { m_position->setValue(value); }
void ZQModelEntity::setPositionKey(const cocos2d::Vec3& value, float time) {
    m_position->addAnimationKey(value, time, kEntityAnimation);
}
void ZQModelEntity::setRotation(const cocos2d::Vec3& value) { m_rotation->setValue(value); }
void ZQModelEntity::setRotationKey(const cocos2d::Vec3& value, float time) {
    m_rotation->addAnimationKey(value, time, kEntityAnimation);
}
void ZQModelEntity::setScale(const cocos2d::Vec3& value) { m_scale->setValue(value); }
void ZQModelEntity::setScaleKey(const cocos2d::Vec3& value, float time) {
    m_scale->addAnimationKey(value, time, kEntityAnimation);
}

bool ZQModelEntity::isHidden() const { return m_hidden->value(); }
bool ZQModelEntity::isLocked() const { return m_locked->value(); }
bool ZQModelEntity::isLooped() const { return m_looped->value(); }
int ZQModelEntity::duration() const { return m_duration->value(); }
float ZQModelEntity::globalZ() const { return m_globalZ->value(); }

std::shared_ptr<ZQModelEntity> ZQModelEntity::fromModel(const std::shared_ptr<ZQModel>& model) {
    // The class check is what makes the unchecked static cast below valid; the result shares
    // ownership with the argument.
    if (!model || !model->isKindOf(staticClassId())) return nullptr;
    return std::static_pointer_cast<ZQModelEntity>(model);
}
