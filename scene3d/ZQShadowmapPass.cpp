#include "scene3d/ZQShadowmapPass.h"

#include "engine/2d/Camera.h"
#include "scene3d/ZQRenderTextureDepth.h"
#include "scene3d/ZQScreenScene3D.h"

ZQShadowmapPass::ZQShadowmapPass(cocos2d::Camera* lightCamera, int width, int height, ZQScreenScene3D* scene)
    : ZQBaseRenderPass(scene), m_lightCamera(lightCamera), m_depthTarget(ZQRenderTextureDepth::create(width, height)) {}

ZQShadowmapPass::~ZQShadowmapPass() { delete m_depthTarget; }

void ZQShadowmapPass::render(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) {
    // Without a sun the map is not drawn; the materials see it is not fresh and cast no
    // shadows.
    if (!m_lightCamera) return;
    m_depthTarget->setLightViewProjection(m_lightCamera->getViewProjectionMatrix());
    m_depthTarget->begin(renderer);
    // The current pass is set: a plain visit of the scene graph.
    scene()->visit(renderer, transform, flags);
    m_depthTarget->end(renderer);
}
