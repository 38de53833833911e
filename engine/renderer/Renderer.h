#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/renderer/Types.h"

namespace cocos2d {

class Texture2D;

// Collects the quads of one camera pass, orders them by global z (equal values keep the
// order of the scene walk) and hands them to the backend in batches of equal texture and
// blend.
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
    void endPass();
    void endFrame();

    // Figures of the last frame: batches sent and quads drawn.
    unsigned int getDrawnBatches() const { return _lastBatches; }
    unsigned int getDrawnQuads() const { return _lastQuads; }

private:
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
    unsigned int _batches = 0, _drawnQuads = 0;
    unsigned int _lastBatches = 0, _lastQuads = 0;
};

}  // namespace cocos2d
