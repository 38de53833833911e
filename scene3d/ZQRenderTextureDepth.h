#pragma once

#include <cstdint>

#include "engine/math/Mat4.h"

namespace cocos2d {
class GLProgram;
class Renderer;
}

// A depth texture with its framebuffer: the shadow map. The shadow-map pass draws the
// scene's depth into it from the sun between begin and end; the material programs sample
// it on texture unit 4. The framebuffer is made on the first begin.
class ZQRenderTextureDepth {
public:
    static constexpr unsigned kShadowMapUnit = 4;

    // Logs "init depth texture: <w> <h>". Owned by the caller.
    static ZQRenderTextureDepth* create(int width, int height);
    ~ZQRenderTextureDepth();
    ZQRenderTextureDepth(const ZQRenderTextureDepth&) = delete;
    ZQRenderTextureDepth& operator=(const ZQRenderTextureDepth&) = delete;

    void setLightViewProjection(const cocos2d::Mat4& matrix) { m_lightViewProjection = matrix; }
    const cocos2d::Mat4& lightViewProjection() const { return m_lightViewProjection; }
    // Drawing that the renderer receives between begin and end goes into the depth
    // texture, drawn with the light's view-projection.
    void begin(cocos2d::Renderer* renderer);
    void end(cocos2d::Renderer* renderer);

    // The uniform callback of "shadowMapTexture": the depth texture on unit 4, or nothing
    // there while the texture is being drawn.
    void bindShadowMapUniform(cocos2d::GLProgram* program, int location);

    bool isRendering() const { return m_rendering; }
    // Whether the map was drawn in the current frame: a scene whose shadows are off keeps
    // its last map, which must not darken anything.
    bool isFresh() const;
    uint32_t depthTexture() const { return m_depthTexture; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    ZQRenderTextureDepth(int width, int height);

    int m_width, m_height;
    cocos2d::Mat4 m_lightViewProjection;
    uint32_t m_depthTexture = 0;
    uint32_t m_framebuffer = 0;
    bool m_framebufferTried = false;
    // True until the first drawing of the map has ended.
    bool m_rendering = true;
    unsigned int m_drawnFrame = 0;
    bool m_drawn = false;
};
