/*
 * Keys each added quad by the depth of its centre under the matrix given to begin, so begin must
 * come before add, and leaves the sorting until the entries are asked for.
 */
#include "engine/renderer/RenderQueue3D.h"

#include <algorithm>

#include "engine/math/Vec4.h"
#include "engine/renderer/Texture2D.h"

namespace cocos2d {

void RenderQueue3D::begin(const Mat4& viewProjection) {
    _viewProjection = viewProjection;
    _entries.clear();
}

void RenderQueue3D::add(const Texture2D* texture, const BlendFunc& blend, uint32_t state,
                        const V3F_C4B_T2F_Quad& quad) {
    const Vec3 centre = (quad.bl.vertices + quad.br.vertices + quad.tl.vertices + quad.tr.vertices) * 0.25f;
    const Vec4 clip = _viewProjection.transformVector(Vec4(centre.x, centre.y, centre.z, 1.0f));
    // A w of 0 cannot be divided by, so clip z itself then serves as the key.
    const float depth = clip.w != 0.0f ? clip.z / clip.w : clip.z;
    _entries.push_back({depth, texture ? texture->getName() : 0u, blend, state, quad});
}

const std::vector<RenderQueue3D::Entry>& RenderQueue3D::ordered() {
    std::stable_sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
    return _entries;
}

}  // namespace cocos2d
