#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "game2d/ZQPObjectAsset.h"

namespace cocos2d {
class ParticleSystemQuad;
}
class ZQModelObjectParticles;
class ZQModelObjectParticlesEmitter;

// One engine particle emitter per emitter model, configured from the model's attributes
// (no particle file is read), in gravity mode and emitting forever. In a game field the
// emitters live in the field's layer and follow the asset through the position update of
// each frame; without one they are the asset's children. The asset drives their
// simulation from its own update, applies its alpha to their colours, and stops emission
// while it is hidden.
class ZQPObjectAssetParticles : public ZQPObjectAsset {
public:
    using Emitter = std::pair<std::shared_ptr<ZQModelObjectParticlesEmitter>, cocos2d::ParticleSystemQuad*>;

    static ZQPObjectAssetParticles* create(const std::shared_ptr<ZQModelObjectParticles>& model);

    const std::vector<Emitter>& emitters() const { return m_emitters; }
    // Animation objects stop the emitters when they stop.
    void stopEmitters();

    void setGameFieldLayer(cocos2d::Node* layer) override;
    void setAlpha(float alpha) override;
    void setVisible(bool visible) override;
    void resume() override;
    bool isInsideScreen() const override { return true; }
    void update(float dt) override;

private:
    explicit ZQPObjectAssetParticles(const std::shared_ptr<ZQModelObjectParticles>& model);
    ~ZQPObjectAssetParticles() override;
    void createEmitter(const std::shared_ptr<ZQModelObjectParticlesEmitter>& model);
    void attach(const Emitter& emitter);
    void configure(const Emitter& emitter);
    void placeInLayer(const Emitter& emitter);
    void compensateAncestorScale();

    std::vector<Emitter> m_emitters;
    bool m_relayerPending = false;
};
