#pragma once

#include "engine/2d/ParticleSystem.h"

namespace cocos2d {

// A particle system drawn as one run of textured quads (the whole texture on each
// particle, tinted by its colour, turned by its spin) at the node's global z.
class ParticleSystemQuad : public ParticleSystem {
public:
    // Not yet able to hold particles: initWithTotalParticles comes next.
    static ParticleSystemQuad* create();
    // Null for a count initWithTotalParticles refuses.
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ParticleSystemQuad() = default;
};

}  // namespace cocos2d
