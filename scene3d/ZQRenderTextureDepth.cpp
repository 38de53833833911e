/*
 * Keeps a depth texture that the shadow pass fills between begin() and end() and that material
 * programs read afterwards through bindShadowMapUniform(). The light's view-projection has to be
 * set before end(), which hands it to the renderer. end() also notes the frame number, from which
 * isFresh() tells a map of this frame from an older one.
 */
#include "scene3d/ZQRenderTextureDepth.h"

#include "common/ZQLog.h"
#include "engine/base/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Renderer.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQShaderFactory.h"

namespace {

cocos2d::RenderBackend& backend() { return *cocos2d::Director::getInstance()->getRenderer()->getBackend(); }

constexpr uint32_t kFramebufferComplete = 0x8CD5;

}  // namespace

ZQRenderTextureDepth* ZQRenderTextureDepth::create(int width, int height) {
    return new ZQRenderTextureDepth(width, height);
}

ZQRenderTextureDepth::ZQRenderTextureDepth(int width, int height) : m_width(width), m_height(height) {
    zqLog("init depth texture: %d %d", width, height);
    m_depthTexture = backend().createDepthTexture(width, height, isPcfShadowSupported());
}

ZQRenderTextureDepth::~ZQRenderTextureDepth() {
    backend().deleteFramebuffer(m_framebuffer);
    backend().deleteTexture(m_depthTexture);
}

void ZQRenderTextureDepth::begin(cocos2d::Renderer* renderer) {
    m_rendering = true;
    // The framebuffer is tried once only, so a failure is neither repeated nor logged on every
    // frame.
    if (!m_framebufferTried) {
        m_framebufferTried = true;
        uint32_t status = 0;
        m_framebuffer = backend().createDepthFramebuffer(m_depthTexture, &status);
        if (m_framebuffer && status != kFramebufferComplete)
            zqLog("[RenderTextureDepth]: frame buffer incomplete: %u", status);
    }
    renderer->beginDepthTargetPass(m_framebuffer, m_width, m_height,
                                   createShaderProgramState(kShaderShadowmap, nullptr, false, false));
}

void ZQRenderTextureDepth::end(cocos2d::Renderer* renderer) {
    renderer->endTargetPass(m_lightViewProjection);
    m_rendering = false;
    m_drawn = true;
    m_drawnFrame = cocos2d::Director::getInstance()->getTotalFrames();
}

bool ZQRenderTextureDepth::isFresh() const {
    // m_drawn is needed because m_drawnFrame starts at 0, which would pass for a drawing made in
    // frame 0.
    return m_drawn && m_drawnFrame == cocos2d::Director::getInstance()->getTotalFrames();
}

void ZQRenderTextureDepth::bindShadowMapUniform(cocos2d::GLProgram* program, int location) {
    program->setUniformLocationWith1i(location, static_cast<int>(kShadowMapUnit));
    // A texture must not be sampled while it is the depth target. m_rendering also starts true, so
    // the unit stays empty until a first map is complete.
    backend().bindTexture(kShadowMapUnit, m_rendering ? 0u : m_depthTexture);
}
