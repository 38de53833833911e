#pragma once

#include <cstdint>
#include <vector>

#include "engine/renderer/RenderBackend.h"

namespace cocos2d {

// Draws quad batches with OpenGL 3.x (compatibility profile, through GLEW) using the
// engine's own textured-colour shader. Needs the view's GL context current on the calling
// (main) thread. When the view destroys its context it calls contextLost(); from then on
// the backend only forgets, so textures released later touch no GL state.
class GLRenderBackend : public RenderBackend {
public:
    GLRenderBackend();
    ~GLRenderBackend() override;

    TextureHandle createTexture(int width, int height, const uint8_t* rgba) override;
    void deleteTexture(TextureHandle texture) override;
    void setTextureParameters(TextureHandle texture, const TexParams& params) override;
    bool generateMipmap(TextureHandle texture) override;
    void beginFrame(const Rect& viewport, const Color4F& clearColor) override;
    void setViewProjection(const Mat4& viewProjection) override;
    void setQuads(const V3F_C4B_T2F_Quad* quads, size_t count) override;
    void drawQuads(TextureHandle texture, const BlendFunc& blend, size_t first, size_t count) override;
    void beginDepthTested() override;
    void endDepthTested() override;
    void endFrame() override {}

    void contextLost() { _contextAlive = false; }
    bool isReady() const { return _program != 0; }

private:
    // Quads per draw call; indices are 16-bit.
    static constexpr size_t kMaxQuadsPerDraw = 16384;

    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;

    bool buildProgram();
    bool usable() const { return _contextAlive && _program != 0; }
    void bindPipeline();
    void bindTexture(uint32_t texture);
    void bindForSetup(uint32_t texture);
    void setBlend(const BlendFunc& blend);
    void pointAttributesAt(size_t firstQuad);

    bool _contextAlive = true;
    uint32_t _program = 0;
    int _viewProjectionLocation = -1;
    uint32_t _vao = 0, _vbo = 0, _ibo = 0;
    uint32_t _whiteTexture = 0;
    Mat4 _viewProjection;
    bool _viewProjectionSent = false;

    // GL state as this backend last set it, so that a batch sets only what differs from the
    // one before. Other GL code may run between frames, so each frame starts from unknown;
    // the vertex attributes live in this backend's own vertex array and stay known.
    bool _pipelineBound = false;
    uint32_t _boundTexture = kUnknown;
    BlendFunc _blend{kUnknown, kUnknown};
    size_t _attributeBase = 0;
};

}  // namespace cocos2d
