#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

enum class ShaderStage { VERTEX, FRAGMENT };

// One attribute of streamed vertices: `components` tightly packed floats per vertex.
struct StreamAttribute {
    uint32_t location;
    int components;
    const float* data;
};

// One attribute of a kept vertex buffer: interleaved floats at `offset` bytes in each vertex.
struct MeshAttribute {
    uint32_t location;
    int components;
    size_t offset;
};

struct MeshDraw {
    uint32_t vertices = 0;  // buffer handles
    uint32_t indices = 0;
    bool indices32 = false;  // 32-bit indices, else 16-bit
    size_t indexCount = 0;
    const MeshAttribute* attributes = nullptr;
    size_t attributeCount = 0;
    size_t stride = 0;  // bytes per vertex
    bool depthTest = true;
    bool depthWrite = true;
    bool cullFace = true;
    BlendFunc blend{1, 0};
};

// Where drawing goes. For each camera pass the renderer hands over all its quads at once,
// in drawing order, then asks for them in batches that share a texture, a blend and a
// program; a backend with a GL context uploads them once and draws the batches, the null
// backend (no window) drops them. Custom drawing between batches uses programs, uniforms,
// texture units and streamed vertices; render targets redirect drawing into a texture.
class RenderBackend {
public:
    using TextureHandle = uint32_t;
    using ShaderHandle = uint32_t;
    using ProgramHandle = uint32_t;
    using FramebufferHandle = uint32_t;

    virtual ~RenderBackend() = default;

    // Pixels are RGBA, 8 bits each, rows bottom to top; null leaves the storage undefined.
    // Returns 0 when nothing is kept.
    virtual TextureHandle createTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void deleteTexture(TextureHandle texture) = 0;
    virtual void setTextureParameters(TextureHandle texture, const TexParams& params) = 0;
    virtual bool generateMipmap(TextureHandle texture) = 0;
    // The largest side of a texture the backend can make (GL_MAX_TEXTURE_SIZE); 0 when it
    // sets no bound of its own (no GL context).
    virtual int maxTextureSide() const { return 0; }

    // viewport: pixels in the window's drawable area.
    virtual void beginFrame(const Rect& viewport, const Color4F& clearColor) = 0;
    virtual void setViewProjection(const Mat4& viewProjection) = 0;
    // The pass's quads; valid until the next call. Batches refer to them by position.
    virtual void setQuads(const V3F_C4B_T2F_Quad* quads, size_t count) = 0;
    // Draws quads first .. first + count - 1 of those last set, with `program` (its
    // uniforms already set) or, for 0, the built-in textured-colour program.
    virtual void drawQuads(TextureHandle texture, const BlendFunc& blend, ProgramHandle program, size_t first,
                           size_t count) = 0;
    virtual void endFrame() = 0;
    // Around the 3D quads of a pass (after clearDepth): draw depth tested and written;
    // then back to drawing without depth.
    virtual void beginDepthTested() {}
    virtual void endDepthTested() {}

    // Programs. A shader or program that does not build is 0, with the reason in `log`.
    virtual ShaderHandle compileShader(ShaderStage stage, const std::string& source, std::string* log) = 0;
    virtual void deleteShader(ShaderHandle shader) = 0;
    virtual ProgramHandle linkProgram(ShaderHandle vertex, ShaderHandle fragment,
                                      const std::vector<std::pair<std::string, uint32_t>>& attributes,
                                      std::string* log) = 0;
    virtual void deleteProgram(ProgramHandle program) = 0;
    // -1 when the program has no such active uniform.
    virtual int getUniformLocation(ProgramHandle program, const std::string& name) = 0;
    virtual void useProgram(ProgramHandle program) = 0;
    // `count` values of `type` at `location` of `program` (ints for INT, floats otherwise).
    virtual void setUniform(ProgramHandle program, int location, UniformType type, const void* values,
                            int count) = 0;

    // State for custom drawing. Texture 0 samples plain white.
    virtual void bindTexture(unsigned unit, TextureHandle texture) = 0;
    virtual void setBlend(const BlendFunc& blend) = 0;
    // Draws `vertexCount` vertices made of the given attributes with the program in use.
    virtual void drawStream(PrimitiveType mode, const StreamAttribute* attributes, size_t attributeCount,
                            size_t vertexCount) = 0;
    // Forgets what it knows of the GL state (after code that used GL directly).
    virtual void invalidateState() = 0;

    // Render targets: drawing between begin and end lands in the framebuffer's texture.
    // Targets nest; end restores the binding and viewport that were in force at begin.
    virtual FramebufferHandle createFramebuffer(TextureHandle colour) = 0;
    virtual void deleteFramebuffer(FramebufferHandle framebuffer) = 0;
    // clearColor null keeps the texture's contents.
    virtual void beginTarget(FramebufferHandle framebuffer, int width, int height, const Color4F* clearColor) = 0;
    virtual void endTarget() = 0;

    // ---- meshes ----
    using BufferHandle = uint32_t;
    // Vertex or index data kept by the GPU; 0 when nothing is kept.
    virtual BufferHandle createBuffer(const void*, size_t) { return 0; }
    virtual void deleteBuffer(BufferHandle) {}
    // Draws an indexed triangle list from kept buffers with the program in use, under the
    // given depth, cull and blend state; afterwards depth test and culling are off again and
    // depth writes on, as the rest of the drawing expects.
    virtual void drawMesh(const MeshDraw&) {}
    // Clears the depth of the framebuffer drawn into (the screen or a target).
    virtual void clearDepth() {}

    // A depth texture (16-bit) and a framebuffer that draws depth only into it. `compare`
    // gives the texture the compare mode that shadow samplers read. `status` receives the
    // framebuffer's completeness (GL's value; 0 without a context).
    virtual TextureHandle createDepthTexture(int, int, bool) { return 0; }
    virtual FramebufferHandle createDepthFramebuffer(TextureHandle, uint32_t* status) {
        if (status) *status = 0;
        return 0;
    }
};

}  // namespace cocos2d
