/*
 * Attaches like any other component, then logs the model's name and effect file, with fallback
 * texts when the model is of another kind.
 */
#include "components/ZQComponentParticles.h"

#include "common/ZQLog.h"
#include "schema/ZQModelComponentParticles.h"

void ZQComponentParticles::attach(ZQCompound* compound) {
    ZQComponent::attach(compound);
    const auto model = std::dynamic_pointer_cast<ZQBaseModelComponentParticles>(getModel());
    zqLog("Particles %s: 3D particle effects are not shown by this player (%s not read)",
          model ? model->name().c_str() : "", model ? model->effectFileName().c_str() : "no effect file");
}
