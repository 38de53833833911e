#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/renderer/RenderQueue3D.h"
#include "engine/renderer/Types.h"

namespace cocos2d {

class Texture2D;

// Collects the quads of one camera pass, orders them by global z (equal values keep the
// order of the scene walk) and hands them to the backend in batches of equal texture and
// blend.
//
// 3D quads (addQuad3D) form a queue of their own, drawn depth tested between the 2D quads
// of negative global z and the rest (see RenderQueue3D); the depth buffer is cleared for
// them, so a pass without 3D quads neither clears nor tests depth. While the 2D-only
// switch is set, 3D quads join the 2D quads by their global z instead: every command of
// the pass is then drawn in global-z order with the depth test off.
class Renderer {
public:
    Renderer();
    ~Renderer();

    // Null means the null backend.
    void setBackend(std::shared_ptr<RenderBackend> backend);
    const std::shared_ptr<RenderBackend>& getBackend() const { return _backend; }

    void beginFrame(const Rect& viewport, const Color4F& clearColor);
    void beginPass(const Mat4& viewProjection);
    void addQuad(float globalZOrder, const Texture2D* texture, const BlendFunc& blend, const V3F_C4B_T2F_Quad& quad);
    void addQuad3D(float globalZOrder, const Texture2D* texture, const BlendFunc& blend,
                   const V3F_C4B_T2F_Quad& quad);
    void set2DOnly(bool only2D) { _2DOnly = only2D; }
    bool is2DOnly() const { return _2DOnly; }
    void endPass();
    void endFrame();

    // Figures of the last frame: batches sent and quads drawn.
    unsigned int getDrawnBatches() const { return _lastBatches; }
    unsigned int getDrawnQuads() const { return _lastQuads; }

private:
    void endPassWith3D(const V3F_C4B_T2F_Quad* quads2D);
    // Draws items [first, last) of a sequence in runs of equal texture and blend; item i's
    // quad is quad offset + i of the last upload.
    template <class Items>
    void drawBatches(const Items& items, size_t first, size_t last, size_t offset);

    struct Command {
        float globalZ;
        uint32_t texture;
        BlendFunc blend;
        uint32_t quad;
    };

    std::shared_ptr<RenderBackend> _backend;
    std::vector<Command> _commands;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    std::vector<V3F_C4B_T2F_Quad> _ordered;
    bool _needsSort = false;
    RenderQueue3D _queue3D;
    std::vector<V3F_C4B_T2F_Quad> _uploaded;
    bool _2DOnly = false;
    unsigned int _batches = 0, _drawnQuads = 0;
    unsigned int _lastBatches = 0, _lastQuads = 0;
};

}  // namespace cocos2d
