#pragma once

#include "model/ZQAttribute.h"

// The "Emitters" entry of a 2D particle system: a marker without a value of its own (the
// emitters are the system's children).
class ZQAttributeParticlesEmitters : public ZQAttribute {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeParticlesEmitters)

public:
    ZQAttributeParticlesEmitters(const ZQKeyName& name, ZQModel* model, int flags = 0)
        : ZQAttribute(name, model, flags) {}
    ZQAttributeParticlesEmitters(const ZQKeyName& name, ZQModel* model, const ZQAttributeParticlesEmitters& source)
        : ZQAttribute(name, model, source) {}
};
