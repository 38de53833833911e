/*
 * Turns the boolean Enabled attribute into calls on the scene's post-effect pass: start handles an
 * unlinked value, onBool the values that arrive, and both end in apply.
 */
#include "components/ZQComponentPostEffects.h"

#include "model/ZQAttributeBool.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQPostEffects.h"
#include "scene3d/ZQScene3DHooks.h"
#include "scene3d/ZQScreenScene3D.h"

void ZQComponentPostEffects::start() {
    const auto* enabled = dynamic_cast<ZQAttributeBool*>(attribute("Enabled"));
    // A linked Enabled is left to onBool, and an unlinked false does nothing, so starting never
    // switches off effects already on.
    if (enabled && enabled->links().empty() && enabled->value()) apply(true);
}

void ZQComponentPostEffects::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    if (port && port->name() == "Enabled") apply(value);
}

void ZQComponentPostEffects::apply(bool on) {
    if (!compound()) return;
    ZQScreenScene3D* scene = compound()->screenScene3D();
    if (!scene) scene = ZQScene3DHooks::get().callShownScene3D();
    if (!scene) return;
    for (ZQBaseRenderPass* pass : scene->renderPasses()) {
        // The static_cast below relies on this exact type match.
        if (pass->typeId() != ZQFboPostEffectsPass::staticClassId()) continue;
        auto* effects = static_cast<ZQFboPostEffectsPass*>(pass);
        if (on) effects->configure(getModel());
        else effects->disableAll();
        return;
    }
}
