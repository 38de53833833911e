#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/renderer/Types.h"

namespace cocos2d {

class Texture2D;

// The 3D quads of one camera pass: quads drawn by nodes under a 3D node (a sprite holder
// or a billboard). They are drawn with the depth test on and depth written, farthest
// first (by the depth of each quad's centre), so that nearer quads cover farther ones
// whatever their order in the scene graph, and transparent edges blend over what lies
// behind them. Global z plays no part among them.
class RenderQueue3D {
public:
    struct Entry {
        float depth;  // normalised device z of the centre: -1 near .. 1 far
        uint32_t texture;
        BlendFunc blend;
        uint32_t state;  // the renderer's id of the program state, 0 for the built-in program
        V3F_C4B_T2F_Quad quad;
    };

    void begin(const Mat4& viewProjection);
    void add(const Texture2D* texture, const BlendFunc& blend, uint32_t state, const V3F_C4B_T2F_Quad& quad);
    bool empty() const { return _entries.empty(); }
    size_t size() const { return _entries.size(); }
    // Farthest first; equal depths keep the order of the scene walk.
    const std::vector<Entry>& ordered();
    void clear() { _entries.clear(); }

private:
    Mat4 _viewProjection;
    std::vector<Entry> _entries;
};

}  // namespace cocos2d
