#pragma once

#include "scene3d/ZQComponent.h"

// A 3D particle effect under the entity, switched by its "Enabled" input. The effect files
// ("data/effects/ZQModelComponentParticles_ID<id>.pu" with their material scripts) are in
// a format this player does not read: the component makes no system, says so once in the
// log when it is attached, and ignores its input, as it does for an effect that cannot be
// created.
class ZQComponentParticles : public ZQComponent {
public:
    void attach(ZQCompound* compound) override;
};
