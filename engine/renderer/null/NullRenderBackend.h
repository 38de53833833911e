#pragma once

#include "engine/renderer/RenderBackend.h"

namespace cocos2d {

// The backend with no window and no GL context: textures get no storage and nothing is
// drawn. Everything above it (scene walk, sorting, batching, custom commands, programs and
// their states) runs as with a window. Without a compiler it can only tell that a shader
// has no main function; such a shader fails, anything else "compiles" to a fresh handle.
class NullRenderBackend : public RenderBackend {
public:
    TextureHandle createTexture(int, int, const uint8_t*) override { return 0; }
    void deleteTexture(TextureHandle) override {}
    void setTextureParameters(TextureHandle, const TexParams&) override {}
    bool generateMipmap(TextureHandle) override { return false; }
    void beginFrame(const Rect&, const Color4F&) override {}
    void setViewProjection(const Mat4&) override {}
    void setQuads(const V3F_C4B_T2F_Quad*, size_t) override {}
    void drawQuads(TextureHandle, const BlendFunc&, ProgramHandle, size_t, size_t) override {}
    void endFrame() override {}

    ShaderHandle compileShader(ShaderStage, const std::string& source, std::string* log) override {
        if (source.find("main") != std::string::npos) return ++_lastHandle;
        if (log) *log = "no main function";
        return 0;
    }
    void deleteShader(ShaderHandle) override {}
    ProgramHandle linkProgram(ShaderHandle vertex, ShaderHandle fragment,
                              const std::vector<std::pair<std::string, uint32_t>>&, std::string* log) override {
        if (vertex && fragment) return ++_lastHandle;
        if (log) *log = "a shader is missing";
        return 0;
    }
    void deleteProgram(ProgramHandle) override {}
    int getUniformLocation(ProgramHandle, const std::string&) override { return -1; }
    void useProgram(ProgramHandle) override {}
    void setUniform(ProgramHandle, int, UniformType, const void*, int) override {}

    void bindTexture(unsigned, TextureHandle) override {}
    void setBlend(const BlendFunc&) override {}
    void drawStream(PrimitiveType, const StreamAttribute*, size_t, size_t) override {}
    void invalidateState() override {}

    FramebufferHandle createFramebuffer(TextureHandle) override { return 0; }
    void deleteFramebuffer(FramebufferHandle) override {}
    void beginTarget(FramebufferHandle, int, int, const Color4F*) override {}
    void endTarget() override {}

private:
    uint32_t _lastHandle = 0;
};

}  // namespace cocos2d
