#pragma once

#include <memory>

#include "game2d/ZQLightFan.h"
#include "game2d/ZQPObjectAsset.h"

namespace cocos2d {
class GLProgram;
class Texture2D;
}  // namespace cocos2d
class ZQModelObjectLight;

// A soft 2D light: a fan textured with the game's light map ("/fx/lightMap.png") around the
// light's position, tinted by its colour. With "Cast Shadow" (and a launch that was not
// slow) the fan is clipped by the fixtures of the objects that cast shadows, so they throw
// shadows. The fan is built in update and drawn through the node's draw hook.
class ZQPObjectAssetLight : public ZQPObjectAsset {
public:
    static ZQPObjectAssetLight* create(const std::shared_ptr<ZQModelObjectLight>& model);

    const ZQLightFan& fan() const { return m_fan; }
    bool shadowsOn() const;

    void createBody(b2World* world, bool allowSkip) override;
    // Stores the state only; the removed state drops the model, after which the light
    // neither builds nor draws.
    void setState(int state) override;
    cocos2d::Rect boundingRect() const override;
    // The rectangle follows the light's radius too.
    bool boundingRectFollowsTransform() const override { return false; }
    void update(float dt) override;
    void draw() override;

private:
    explicit ZQPObjectAssetLight(const std::shared_ptr<ZQModelObjectLight>& model);
    ~ZQPObjectAssetLight() override;

    std::shared_ptr<ZQModelObjectLight> m_light;
    ZQLightFan m_fan;
    b2World* m_lightWorld = nullptr;
    cocos2d::Texture2D* m_lightMap = nullptr;
    cocos2d::GLProgram* m_program = nullptr;
    int m_colorUniform = -1;
};
