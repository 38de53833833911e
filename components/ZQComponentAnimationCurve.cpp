/*
 * Adds keyframe curves to stored values and sends the sums out as signals while the component is
 * enabled. The enabled flag doubles as the playing state: the constructor clears it, attach or a
 * signal on "Play" sets it, and update clears it at the end. Calls go to ZQComponent::setEnabled
 * directly, since this class has no override of its own. All curves are read at the same
 * m_elapsed, so the outputs stay in step.
 */
#include "components/ZQComponentAnimationCurve.h"

#include <vector>

#include "components/ZQComponentValues.h"
#include "model/ZQAnimationCurve.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeVector3D.h"
#include "scene3d/ZQCompound.h"
#include "schema/ZQModelComponentAnimationCurve.h"

namespace {
constexpr float kSceneUnitsPerUnit = 50.0f;

bool connected(const ZQBaseAttribute* port) { return port && !port->links().empty(); }
}  // namespace

ZQComponentAnimationCurve::ZQComponentAnimationCurve() { ZQComponent::setEnabled(false); }

void ZQComponentAnimationCurve::attach(ZQCompound* compound) {
    ZQComponent::attach(compound);
    if (!connected(attribute("Play"))) ZQComponent::setEnabled(true);
}

// Either value rewinds to the start, so true while playing restarts the animation and false stops
// it with no position kept for resuming.
void ZQComponentAnimationCurve::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    if (!isAttributeNamed(port, "Play")) return;
    m_elapsed = 0.0f;
    ZQComponent::setEnabled(value);
}

ZQAnimationCurve* ZQComponentAnimationCurve::curve() const {
    ZQBaseAttribute* out = attribute("Out");
    const std::vector<ZQAnimationCurve*> curves = out ? out->animationCurves(0) : std::vector<ZQAnimationCurve*>();
    return curves.empty() ? nullptr : curves.front();
}

void ZQComponentAnimationCurve::update(float dt) {
    // Runs before the enabled test, so the hand-over happens at the first update even if "Play"
    // has not arrived yet. Disabling first makes this same update return below without sending
    // values.
    if (!m_started) {
        m_started = true;
        if (connected(attribute("Output"))) {
            ZQComponent::setEnabled(false);
            if (compound()) compound()->routeSignalCurve(this, attribute("Output"), this);
        }
    }
    if (!isEnabled()) return;
    m_elapsed += dt;
    float value = zqComponentValue<ZQAttributeFloat, float>(*this, "Out", 0.0f);
    if (ZQAnimationCurve* out = curve()) value += out->valueAt(m_elapsed);
    cocos2d::Vec3 vector = zqComponentValue<ZQAttributeVector3D, cocos2d::Vec3>(*this, "3D", cocos2d::Vec3());
    if (ZQBaseAttribute* threeD = attribute("3D")) {
        const std::vector<ZQAnimationCurve*> axes = threeD->animationCurves(0);
        float* parts[] = {&vector.x, &vector.y, &vector.z};
        // Curves map to x, y and z by index; a null one leaves the stored component as it is.
        for (size_t i = 0; i < axes.size() && i < 3; ++i)
            if (axes[i]) *parts[i] += axes[i]->valueAt(m_elapsed);
    }
    if (compound()) {
        compound()->routeSignalNumber(this, attribute("Out"), value);
        // Only the vector is scaled: (1, 0, 2) leaves as (50, 0, 100), while "Out" goes unscaled.
        compound()->routeSignalVec3(this, attribute("3D"), vector * kSceneUnitsPerUnit);
    }
    const auto model = ZQModelComponentAnimationCurve::castFrom(getModel());
    const float duration = model ? model->durationSeconds() : 0.0f;
    // Tested after sending, so the step that crosses the end still emits. With a duration of 1 s
    // and steps of 0.4 s, values go out at 0.4, 0.8 and 1.2; looping then restarts from 0 and
    // drops the extra 0.2. Without a model the duration is 0, so an unlooped component stops after
    // one emission.
    if (m_elapsed >= duration) {
        if (zqComponentValue<ZQAttributeBool, bool>(*this, "Looped", false)) m_elapsed = 0.0f;
        else ZQComponent::setEnabled(false);
    }
}
