/*
 * Decides whether a level section may be chosen at a given distance and keeps its list of placed
 * children in step with the model's children. One attribute table serves the whole class, and each
 * constructor uses it to connect the member pointers that the accessors then read without a null
 * test. The cooldown counter is only tested here; its value comes in through the setter or from a
 * copied section.
 */
#include "schema/ZQModelLevelSection.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQModelScene.h"
#include "common/ZQTruncateToInt.h"

const ZQAttributeTable& ZQBaseModelLevelSection::attributeTable() {
    using C = ZQBaseModelLevelSection;
    // "End Distance" starts at -1, which isEligibleAt reads as no end, so a new section stays
    // open-ended until an end is set.
    static const ZQAttributeTable table = {
        zqattr::boolean("Init Section").bind(&C::m_initSection),
        zqattr::boolean("Muted").bind(&C::m_muted),
        zqattr::boolean("Solo").bind(&C::m_solo),
        zqattr::real("Start Distance").bind(&C::m_startDistance),
        zqattr::real("End Distance", -1.0f).bind(&C::m_endDistance),
        zqattr::real("Width").bind(&C::m_width),
        zqattr::real("Play Cooldown").bind(&C::m_playCooldown),
    };
    return table;
}

ZQBaseModelLevelSection::ZQBaseModelLevelSection(const std::string& name) : ZQModel(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelLevelSection::ZQBaseModelLevelSection(const ZQBaseModelLevelSection& source)
    : ZQModel(source), m_cooldownCounter(source.m_cooldownCounter), m_placementDistance(source.m_placementDistance) {
    // The member pointers are not taken from the source, whose attributes they would lead to; they
    // start null and are bound to this object's own here.
    bindAttributes(this, attributeTable());
}

bool ZQBaseModelLevelSection::initSection() const { return m_initSection->value(); }
bool ZQBaseModelLevelSection::muted() const { return m_muted->value(); }
bool ZQBaseModelLevelSection::solo() const { return m_solo->value(); }
float ZQBaseModelLevelSection::startDistance() const { return m_startDistance->value(); }
float ZQBaseModelLevelSection::endDistance() const { return m_endDistance->value(); }
float ZQBaseModelLevelSection::width() const { return m_width->value(); }
int ZQBaseModelLevelSection::playCooldown() const { return zqTruncateToInt(m_playCooldown->value()); }
void ZQBaseModelLevelSection::setMuted(bool muted) { m_muted->setValue(muted); }
void ZQBaseModelLevelSection::setSolo(bool solo) { m_solo->setValue(solo); }

bool ZQBaseModelLevelSection::isEligibleAt(float distance, bool testCooldown) const {
    // These tests come before solo and so outrank it: a muted solo section is refused, and so is
    // one still cooling down when the cooldown is tested.
    if (initSection() || muted()) return false;
    if (testCooldown && m_cooldownCounter > 0) return false;
    const bool started = startDistance() <= distance;
    // The start is inclusive and the end exclusive: with 100 and 300, distance 100 passes and 300
    // does not; with 100 and -1, distance 250 passes.
    return (started && distance < endDistance()) || (started && endDistance() < 0.0f) || solo();
}

void ZQBaseModelLevelSection::notifyChildAdded(const std::shared_ptr<ZQModel>& child) {
    ZQModel::notifyChildAdded(child);
    m_objects.added(child);
}

void ZQBaseModelLevelSection::notifyChildRemoved(const std::shared_ptr<ZQModel>& child) {
    ZQModel::notifyChildRemoved(child);
    m_objects.removed(child);
}

void ZQBaseModelLevelSection::notifyChildChanged(int value) {
    ZQModel::notifyChildChanged(value);
    // The value does not tell this method which child changed, so the whole list is dropped
    // instead of one entry being corrected.
    m_objects.clear();
}

std::shared_ptr<ZQModelScene> ZQBaseModelLevelSection::parentScene() const {
    for (const auto& parent : parents())
        if (auto scene = ZQModelScene::castFrom(parent)) return scene;
    return nullptr;
}
