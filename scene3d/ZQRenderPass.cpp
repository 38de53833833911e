/*
 * Draws the forward pass by visiting its scene, and nothing without one.
 */
#include "scene3d/ZQRenderPass.h"

#include "scene3d/ZQScreenScene3D.h"

void ZQForwardPass::render(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) {
    if (scene()) scene()->visit(renderer, transform, flags);
}
