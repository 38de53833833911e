#pragma once

#include "engine/renderer/RenderBackend.h"

namespace cocos2d {

// The backend with no window and no GL context: textures get no storage and nothing is
// drawn. Everything above it (scene walk, sorting, batching) runs as with a window.
class NullRenderBackend : public RenderBackend {
public:
    TextureHandle createTexture(int, int, const uint8_t*) override { return 0; }
    void deleteTexture(TextureHandle) override {}
    void setTextureParameters(TextureHandle, const TexParams&) override {}
    bool generateMipmap(TextureHandle) override { return false; }
    void beginFrame(const Rect&, const Color4F&) override {}
    void setViewProjection(const Mat4&) override {}
    void setQuads(const V3F_C4B_T2F_Quad*, size_t) override {}
    void drawQuads(TextureHandle, const BlendFunc&, size_t, size_t) override {}
    void endFrame() override {}
};

}  // namespace cocos2d
