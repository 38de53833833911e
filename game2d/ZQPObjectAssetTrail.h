#pragma once

#include <memory>

#include "game2d/ZQPObjectAsset.h"

namespace cocos2d {
class GLProgram;
class Texture2D;
}  // namespace cocos2d
class ZQModelObjectTrail;

// A ribbon left behind the moving point where the trail sits: up to 39 samples in
// game-field layer coordinates, added as the trail moves (at most 31 between two frames),
// drifting sideways along the trail's x axis and waving along its y axis, narrowing from
// "Start Width" to "End Width". Drawn with the game's trail texture ("/fx/trailMap.png"
// unless the model names one).
class ZQPObjectAssetTrail : public ZQPObjectAsset {
public:
    static constexpr int kSamples = 40;
    static constexpr int kMaxInserted = 32;

    static ZQPObjectAssetTrail* create(const std::shared_ptr<ZQModelObjectTrail>& model);

    int sampleCount() const { return m_sampleCount; }
    cocos2d::Vec2 sample(int i) const { return m_samples[i]; }
    float phase() const { return m_phase; }

    void createBody(b2World* world, bool allowSkip) override;
    cocos2d::Rect boundingRect() const override;
    void update(float dt) override;
    void draw() override;

private:
    explicit ZQPObjectAssetTrail(const std::shared_ptr<ZQModelObjectTrail>& model);
    ~ZQPObjectAssetTrail() override;

    std::shared_ptr<ZQModelObjectTrail> m_trail;
    cocos2d::Vec2 m_samples[kSamples];
    float m_waves[kSamples] = {};
    int m_sampleCount = 0;
    double m_time = 0.0;
    float m_phase = 0.0f;
    cocos2d::Texture2D* m_texture = nullptr;
    cocos2d::GLProgram* m_program = nullptr;
    int m_colorUniform = -1;
};
