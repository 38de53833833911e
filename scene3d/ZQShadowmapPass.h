#pragma once

#include "scene3d/ZQRenderPass.h"

class ZQRenderTextureDepth;

namespace cocos2d {
class Camera;
}

// Draws the scene's depth from the sun's light camera into a depth texture before the
// scene is drawn, so that the materials can look up shadows.
class ZQShadowmapPass : public ZQBaseRenderPass {
public:
    ZQShadowmapPass(cocos2d::Camera* lightCamera, int width, int height, ZQScreenScene3D* scene);
    ~ZQShadowmapPass() override;

    static size_t staticTypeId() { return typeid(ZQShadowmapPass).hash_code(); }
    size_t typeId() const override { return staticTypeId(); }
    void render(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;

    ZQRenderTextureDepth* depthTarget() const { return m_depthTarget; }

private:
    cocos2d::Camera* m_lightCamera;
    ZQRenderTextureDepth* m_depthTarget;
};
