#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/renderer/RenderQueue3D.h"
#include "engine/renderer/Types.h"

namespace cocos2d {

class CustomCommand;
class Mesh;
class GLProgram;
class GLProgramState;
class Node;
class Texture2D;

// Collects what one pass draws, orders it by global z (equal values keep the order of
// adding) and hands it to the backend: quads in batches of equal texture, blend and program
// state, and custom commands between them at their place in that order.
//
// 3D quads (addQuad3D) form a queue of their own, drawn depth tested between what is
// ordered below global z 0 and the rest (see RenderQueue3D); the depth buffer is cleared
// for them, so a pass without 3D quads neither clears nor tests depth. While the 2D-only
// switch is set, 3D quads join the 2D quads by their global z instead: everything the pass
// draws is then in global-z order with the depth test off.
//
// A camera pass runs from beginPass to endPass. A render-target pass (see RenderTexture)
// may open inside it: what is added until endTargetPass goes into the target, drawn there
// and then, before the enclosing pass goes on.
class Renderer {
public:
    using FramebufferHandle = RenderBackend::FramebufferHandle;

    Renderer();
    ~Renderer();

    // Null means the null backend.
    void setBackend(std::shared_ptr<RenderBackend> backend);
    const std::shared_ptr<RenderBackend>& getBackend() const { return _backend; }

    void beginFrame(const Rect& viewport, const Color4F& clearColor);
    void beginPass(const Mat4& viewProjection);
    // state: the program and uniforms to draw with; null for the built-in program.
    void addQuad(float globalZOrder, const Texture2D* texture, const BlendFunc& blend, const V3F_C4B_T2F_Quad& quad,
                 GLProgramState* state = nullptr);
    // Room for `count` quads drawn in this order at one z; fill them before adding anything
    // else (the room moves when more is added).
    V3F_C4B_T2F_Quad* addQuads(float globalZOrder, const Texture2D* texture, const BlendFunc& blend, size_t count,
                               GLProgramState* state = nullptr);
    // A quad of a 3D node (see Node::FLAGS_RENDER_AS_3D).
    void addQuad3D(float globalZOrder, const Texture2D* texture, const BlendFunc& blend, const V3F_C4B_T2F_Quad& quad,
                   GLProgramState* state = nullptr);
    // A mesh drawn with its material's passes and `transform` as its model matrix: in the
    // 3D queues (opaque meshes first, depth tested and written, then the 3D quads, then
    // transparent meshes farthest first without depth writes), or, when `in2D` or while
    // the 2D-only switch is set, at its global z among the 2D drawing, without depth.
    // `cullFace` false draws both sides whatever the material says.
    void addMesh(Mesh* mesh, float globalZOrder, const Mat4& transform, bool in2D, bool forceDepthWrite,
                 bool cullFace = true);
    void set2DOnly(bool only2D) { _2DOnly = only2D; }
    bool is2DOnly() const { return _2DOnly; }
    void addCommand(CustomCommand* command);
    // Runs node->draw() (the hook without arguments) at the node's place, as a custom command
    // whose transform is `modelView`. The node is kept alive until then.
    void addDrawHook(Node* node, float globalZOrder, const Mat4& modelView);
    void endPass();
    void endFrame();

    // A pass into a framebuffer of width x height pixels (cleared first when clearColor is
    // given). endTargetPass draws what was added since, with `viewProjection`, into it.
    void beginTargetPass(FramebufferHandle framebuffer, int width, int height, const Color4F* clearColor);
    void endTargetPass(const Mat4& viewProjection);
    // A pass that draws depth only into a depth framebuffer (cleared first): its opaque 3D
    // meshes, each with `depthState`'s program; quads, transparent meshes and custom
    // commands added to it are dropped. Ends with endTargetPass.
    void beginDepthTargetPass(FramebufferHandle framebuffer, int width, int height, GLProgramState* depthState);

    // For custom commands.
    // Texture null or without storage samples plain white.
    void bindTexture(const Texture2D* texture, unsigned unit = 0);
    void setBlendFunc(const BlendFunc& blend);
    // Draws with the program in use (GLProgram::use) and the textures bound.
    void drawStream(PrimitiveType mode, const StreamAttribute* attributes, size_t attributeCount, size_t vertexCount);
    void addDrawnBatches(unsigned int count) { _batches += count; }

    // Figures of the last frame: batches drawn (quad batches and what custom commands
    // reported) and quads drawn.
    unsigned int getDrawnBatches() const { return _lastBatches; }
    unsigned int getDrawnQuads() const { return _lastQuads; }

private:
    struct Command {
        float globalZ;
        uint32_t texture;
        BlendFunc blend;
        uint32_t state;  // 0: built-in program; else 1 + index into Pass::states
        uint32_t quad;   // first quad
        uint32_t count;
    };
    struct Custom {
        float globalZ;
        uint32_t afterCommands;  // commands added before it
        uint32_t afterQuads;     // quads added before it
        CustomCommand* command;  // or
        Node* node;              // retained
        Mat4 modelView;
        int mesh = -1;  // or a 2D mesh: index into Pass::meshes
    };
    struct MeshEntry {
        Mesh* mesh;  // retained
        Mat4 transform;
        float depth;  // normalised device z of the box centre
        bool in2D;
        bool forceDepthWrite;
        bool cullFace;
        // A skinned mesh's palette as its bones stood when it was queued.
        std::vector<Vec4> palette;
    };
    struct Pass {
        std::vector<Command> commands;
        std::vector<V3F_C4B_T2F_Quad> quads;
        std::vector<V3F_C4B_T2F_Quad> ordered;
        std::vector<Custom> customs;
        std::vector<size_t> customPlaces;
        std::vector<GLProgramState*> states;  // retained
        RenderQueue3D queue3D;
        std::vector<Command> commands3D;  // the queue's quads as drawn, after the 2D ones
        std::vector<MeshEntry> meshes;
        std::vector<size_t> opaque, transparent;  // 3D meshes by drawing order
        float lastZ = 0.0f;
        bool needsSort = false;
        Mat4 viewProjection;
        FramebufferHandle framebuffer = 0;
        int width = 0, height = 0;
        bool clears = false;
        Color4F clearColor;
        GLProgramState* depthOnly = nullptr;  // retained
    };

    Pass& current();
    Pass& push(const Mat4& viewProjection);
    void pop();
    void note(Pass& pass, float globalZ);
    uint32_t stateId(Pass& pass, GLProgramState* state);
    void draw(Pass& pass);
    void order(Pass& pass);
    void upload(Pass& pass);
    void drawBatches(Pass& pass, const std::vector<Command>& commands, size_t from, size_t to);
    void prepare3D(Pass& pass);
    void draw3D(Pass& pass);
    void runCustom(Pass& pass, Custom& custom);
    void drawMesh(Pass& pass, const MeshEntry& entry);
    static void applyPalette(GLProgram* program, const std::vector<Vec4>& palette);
    static void applyOwnMaterial(GLProgram* program, const Mesh& mesh);
    bool has3D(const Pass& pass) const { return !pass.queue3D.empty() || !pass.opaque.empty() || !pass.transparent.empty(); }
    void clear(Pass& pass);

    std::shared_ptr<RenderBackend> _backend;
    std::vector<std::unique_ptr<Pass>> _passes;  // reused from frame to frame
    size_t _depth = 0;
    const Pass* _uploaded = nullptr;  // whose quads the backend holds
    bool _2DOnly = false;
    unsigned int _batches = 0, _drawnQuads = 0;
    unsigned int _lastBatches = 0, _lastQuads = 0;
};

}  // namespace cocos2d
