#pragma once

#include "scene3d/ZQRenderPass.h"

class ZQRenderTextureDepth;

namespace cocos2d {
class Camera;
}

// Draws the scene's depth from the sun's light camera into a depth texture before the
// scene is drawn, so that the materials can look up shadows. The scene has one such pass
// for as long as it lives; the sun may go and another come, so the pass follows the
// scene's present sun and draws nothing while there is none.
class ZQShadowmapPass : public ZQBaseRenderPass {
public:
    ZQShadowmapPass(cocos2d::Camera* lightCamera, int width, int height, ZQScreenScene3D* scene);
    ~ZQShadowmapPass() override;

    static size_t staticTypeId() { return typeid(ZQShadowmapPass).hash_code(); }
    size_t typeId() const override { return staticTypeId(); }
    void render(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;

    ZQRenderTextureDepth* depthTarget() const { return m_depthTarget; }
    // The light camera of the scene's present sun; null while it has none.
    cocos2d::Camera* lightCamera() const { return m_lightCamera; }
    void setLightCamera(cocos2d::Camera* lightCamera) { m_lightCamera = lightCamera; }

private:
    cocos2d::Camera* m_lightCamera;
    ZQRenderTextureDepth* m_depthTarget;
};
