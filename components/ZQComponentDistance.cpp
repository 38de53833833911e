/*
 * Compares the path's travelled position with the entity's own place on it and sends one signal
 * when the gap is small enough. update first waits for a path, then measures the start once, then
 * tests the distance until m_reached ends the work for good.
 */
#include "components/ZQComponentDistance.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"

ZQComponentDistance::ZQComponentDistance() { setEnabled(false); }

void ZQComponentDistance::update(float) {
    if (m_reached) return;
    ZQEntityAssetCc* owner = entity();
    ZQScreenScene3D* world = owner ? owner->screenScene() : nullptr;
    const ZQScenePath* path = world ? world->scenePath() : nullptr;
    // Nothing is measured yet at this point, so each later update tries again until a path exists.
    if (!path) return;
    if (!m_measured) {
        m_startPosition = path->positionOnPath(owner, false);
        m_measured = true;
        setEnabled(true);
    }
    const auto* target = dynamic_cast<const ZQAttributeFloat*>(attribute("Target"));
    // With a start of 1000 and a target of 200, position 800 still waits and 801 fires. A missing
    // target counts as 0.
    if (path->pathPosition() <= m_startPosition - (target ? target->value() : 0.0f)) return;
    m_reached = true;
    // An attribute of another kind under the name counts as none.
    auto* output = dynamic_cast<ZQAttributeBool*>(attribute("Reached"));
    if (output && compound()) compound()->routeSignalBool(this, output, true);
}
