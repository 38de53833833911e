/*
 * Gives an animation its timing and blending settings, and treats as frames those children that
 * pass the placed-object test handed to the tracking base class. The getters and setters go
 * through bound attribute pointers and tolerate null ones, while frame access reads the tracked
 * list.
 */
#include "schema/ZQModelAnimation.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQModelObject.h"

namespace {

// The frames of an animation are placed objects: ZQModelObject and every subclass.
bool isPlacedObject(const ZQModel& model) { return model.isKindOf(ZQModelObject::staticClassId()); }

}  // namespace

const ZQAttributeTable& ZQBaseModelAnimation::attributeTable() {
    // Built once and shared by all instances; it names members rather than addresses, so one table
    // serves each object.
    static const ZQAttributeTable table = {
        zqattr::real("Speed", 1).bind(&ZQBaseModelAnimation::m_speed),
        zqattr::real("Duration").bind(&ZQBaseModelAnimation::m_duration),
        zqattr::boolean("Loop", true).bind(&ZQBaseModelAnimation::m_loop),
        zqattr::boolean("Additive Blending").bind(&ZQBaseModelAnimation::m_additiveBlending),
    };
    return table;
}

ZQBaseModelAnimation::ZQBaseModelAnimation(const std::string& name) : ZQChildTrackingModel(name, isPlacedObject) {
    declareAttributes(this, attributeTable());
}

// The attribute pointers start null here instead of taking the source's, so the copy has to be
// bound to the table itself.
ZQBaseModelAnimation::ZQBaseModelAnimation(const ZQBaseModelAnimation& source) : ZQChildTrackingModel(source) {
    bindAttributes(this, attributeTable());
}

float ZQBaseModelAnimation::speed() const { return m_speed ? m_speed->value() : 1.0f; }

float ZQBaseModelAnimation::duration() const { return m_duration ? m_duration->value() : 0.0f; }

bool ZQBaseModelAnimation::isLoop() const { return m_loop && m_loop->value(); }

bool ZQBaseModelAnimation::isAdditiveBlending() const { return m_additiveBlending && m_additiveBlending->value(); }

void ZQBaseModelAnimation::setDuration(float duration) {
    if (m_duration) m_duration->setValue(duration);
}

void ZQBaseModelAnimation::setLoop(bool loop) {
    if (m_loop) m_loop->setValue(loop);
}

std::shared_ptr<ZQModel> ZQBaseModelAnimation::frame(unsigned index) const {
    const auto& frames = trackedChildren();
    // With 3 frames, index 2 gives the last one and index 3 gives null.
    return index < frames.size() ? frames[index] : nullptr;
}

void ZQBaseModelAnimation::removeAllFrames() {
    // The list is emptied first, so the child-removed notifications find nothing left.
    const auto frames = takeTrackedChildren();
    // The loop runs over a local list that also holds a reference to each frame, so removing
    // children neither disturbs the iteration nor destroys a frame midway.
    for (const auto& frame : frames) removeChild(frame, false);
}
