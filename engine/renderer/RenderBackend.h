#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/renderer/Types.h"

namespace cocos2d {

// Texture sampling parameters as GL enums (minification, magnification, wrap S, wrap T).
struct TexParams {
    uint32_t minFilter;
    uint32_t magFilter;
    uint32_t wrapS;
    uint32_t wrapT;
};

// Where drawing goes. For each camera pass the renderer hands over all its quads at once,
// in drawing order, then asks for them in batches that share a texture and a blend; a
// backend with a GL context uploads them once and draws the batches, the null backend (no
// window) drops them.
class RenderBackend {
public:
    using TextureHandle = uint32_t;

    virtual ~RenderBackend() = default;

    // Pixels are RGBA, 8 bits each, rows bottom to top. Returns 0 when nothing is kept.
    virtual TextureHandle createTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void deleteTexture(TextureHandle texture) = 0;
    virtual void setTextureParameters(TextureHandle texture, const TexParams& params) = 0;
    virtual bool generateMipmap(TextureHandle texture) = 0;

    // viewport: pixels in the window's drawable area.
    virtual void beginFrame(const Rect& viewport, const Color4F& clearColor) = 0;
    virtual void setViewProjection(const Mat4& viewProjection) = 0;
    // The pass's quads; valid until the next call. Batches refer to them by position.
    virtual void setQuads(const V3F_C4B_T2F_Quad* quads, size_t count) = 0;
    // Draws quads first .. first + count - 1 of those last set.
    virtual void drawQuads(TextureHandle texture, const BlendFunc& blend, size_t first, size_t count) = 0;
    // Around the 3D quads of a pass: clear the depth buffer and draw depth tested and
    // written; then back to drawing without depth.
    virtual void beginDepthTested() {}
    virtual void endDepthTested() {}
    virtual void endFrame() = 0;
};

}  // namespace cocos2d
