#pragma once

#include <cstdint>
#include <vector>

#include "engine/renderer/RenderBackend.h"

namespace cocos2d {

// Draws with OpenGL 3.x (compatibility profile, through GLEW): quad batches with the
// engine's own textured-colour program or a program built from source, and streamed
// vertices for custom drawing. Needs the view's GL context current on the calling (main)
// thread. When the view destroys its context it calls contextLost(); from then on the
// backend only forgets, so textures and programs released later touch no GL state.
class GLRenderBackend : public RenderBackend {
public:
    GLRenderBackend();
    ~GLRenderBackend() override;

    TextureHandle createTexture(int width, int height, const uint8_t* rgba) override;
    void deleteTexture(TextureHandle texture) override;
    void setTextureParameters(TextureHandle texture, const TexParams& params) override;
    bool generateMipmap(TextureHandle texture) override;
    int maxTextureSide() const override { return _maxTextureSide; }
    void beginFrame(const Rect& viewport, const Color4F& clearColor) override;
    void setViewProjection(const Mat4& viewProjection) override;
    void setQuads(const V3F_C4B_T2F_Quad* quads, size_t count) override;
    void drawQuads(TextureHandle texture, const BlendFunc& blend, ProgramHandle program, size_t first,
                   size_t count) override;
    void beginDepthTested() override;
    void endDepthTested() override;
    void endFrame() override {}

    ShaderHandle compileShader(ShaderStage stage, const std::string& source, std::string* log) override;
    void deleteShader(ShaderHandle shader) override;
    ProgramHandle linkProgram(ShaderHandle vertex, ShaderHandle fragment,
                              const std::vector<std::pair<std::string, uint32_t>>& attributes,
                              std::string* log) override;
    void deleteProgram(ProgramHandle program) override;
    int getUniformLocation(ProgramHandle program, const std::string& name) override;
    void useProgram(ProgramHandle program) override;
    void setUniform(ProgramHandle program, int location, UniformType type, const void* values, int count) override;

    void bindTexture(unsigned unit, TextureHandle texture) override;
    void setBlend(const BlendFunc& blend) override;
    void drawStream(PrimitiveType mode, const StreamAttribute* attributes, size_t attributeCount,
                    size_t vertexCount) override;
    void invalidateState() override;

    FramebufferHandle createFramebuffer(TextureHandle colour) override;
    void deleteFramebuffer(FramebufferHandle framebuffer) override;
    void beginTarget(FramebufferHandle framebuffer, int width, int height, const Color4F* clearColor) override;
    void endTarget() override;

    BufferHandle createBuffer(const void* data, size_t bytes) override;
    void deleteBuffer(BufferHandle buffer) override;
    void drawMesh(const MeshDraw& draw) override;
    void clearDepth() override;
    TextureHandle createDepthTexture(int width, int height, bool compare) override;
    FramebufferHandle createDepthFramebuffer(TextureHandle depth, uint32_t* status) override;

    void contextLost() { _contextAlive = false; }
    bool isReady() const { return _program != 0; }

private:
    // Quads per draw call; indices are 16-bit.
    static constexpr size_t kMaxQuadsPerDraw = 16384;
    // Texture units whose bindings are remembered.
    static constexpr unsigned kTextureUnits = 8;
    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;

    bool buildProgram();
    bool usable() const { return _contextAlive && _program != 0; }
    void bindQuadPipeline(ProgramHandle program);
    void bindVertexArray(uint32_t vao);
    void bindArrayBuffer(uint32_t buffer);
    void activateUnit(unsigned unit);
    void bindOnUnit(unsigned unit, uint32_t texture);
    void bindForSetup(uint32_t texture);
    void pointAttributesAt(size_t firstQuad);

    bool _contextAlive = true;
    int _maxTextureSide = 0;
    uint32_t _program = 0;
    int _viewProjectionLocation = -1;
    uint32_t _vao = 0, _vbo = 0, _ibo = 0;
    uint32_t _whiteTexture = 0;
    Mat4 _viewProjection;
    bool _viewProjectionSent = false;

    // Streamed vertices: their own vertex array over one buffer written front to back and
    // renewed (orphaned) when full, so no draw waits for an earlier one to finish reading.
    uint32_t _streamVao = 0, _streamVbo = 0;
    size_t _streamCapacity = 0, _streamOffset = 0;
    uint32_t _streamAttributesOn = 0;  // bit per attribute location enabled in _streamVao

    // Meshes: one vertex array pointed at each mesh's kept buffers as it is drawn.
    uint32_t _meshVao = 0;
    uint32_t _meshAttributesOn = 0;

    struct Target {
        int framebuffer;
        int viewport[4];
    };
    std::vector<Target> _targets;

    // GL state as this backend last set it, so that a batch sets only what differs from the
    // one before. Other GL code may run between frames and inside custom commands, so each
    // frame starts from unknown and invalidateState() forgets; the vertex attributes live in
    // this backend's own vertex arrays and stay known.
    uint32_t _currentProgram = kUnknown;
    uint32_t _boundVao = kUnknown;
    uint32_t _boundArrayBuffer = kUnknown;
    unsigned _activeUnit = kUnknown;
    uint32_t _boundTextures[kTextureUnits];
    BlendFunc _blend{kUnknown, kUnknown};
    size_t _attributeBase = 0;
};

}  // namespace cocos2d
