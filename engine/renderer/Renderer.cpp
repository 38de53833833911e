#include "engine/renderer/Renderer.h"

#include <algorithm>

#include "engine/renderer/Texture2D.h"
#include "engine/renderer/null/NullRenderBackend.h"

namespace cocos2d {

Renderer::Renderer() : _backend(std::make_shared<NullRenderBackend>()) {}

Renderer::~Renderer() = default;

void Renderer::setBackend(std::shared_ptr<RenderBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_shared<NullRenderBackend>();
}

void Renderer::beginFrame(const Rect& viewport, const Color4F& clearColor) {
    _batches = 0;
    _drawnQuads = 0;
    _backend->beginFrame(viewport, clearColor);
}

void Renderer::beginPass(const Mat4& viewProjection) {
    _commands.clear();
    _quads.clear();
    _needsSort = false;
    _queue3D.begin(viewProjection);
    _backend->setViewProjection(viewProjection);
}

void Renderer::addQuad(float globalZOrder, const Texture2D* texture, const BlendFunc& blend,
                       const V3F_C4B_T2F_Quad& quad) {
    if (!_commands.empty() && globalZOrder < _commands.back().globalZ) _needsSort = true;
    _commands.push_back({globalZOrder, texture ? texture->getName() : 0u, blend, static_cast<uint32_t>(_quads.size())});
    _quads.push_back(quad);
}

void Renderer::addQuad3D(float globalZOrder, const Texture2D* texture, const BlendFunc& blend,
                         const V3F_C4B_T2F_Quad& quad) {
    if (_2DOnly) addQuad(globalZOrder, texture, blend, quad);
    else _queue3D.add(texture, blend, quad);
}

template <class Items>
void Renderer::drawBatches(const Items& items, size_t first, size_t last, size_t offset) {
    size_t begin = first;
    for (size_t i = first + 1; i <= last; ++i) {
        bool breaks = i == last || items[i].texture != items[begin].texture || items[i].blend != items[begin].blend;
        if (!breaks) continue;
        _backend->drawQuads(items[begin].texture, items[begin].blend, offset + begin, i - begin);
        ++_batches;
        _drawnQuads += static_cast<unsigned int>(i - begin);
        begin = i;
    }
}

// One upload for the pass: the 2D quads in their order, then the 3D quads farthest
// first; 2D quads below global z 0 first, then the 3D quads depth tested, then the rest.
void Renderer::endPassWith3D(const V3F_C4B_T2F_Quad* quads2D) {
    const size_t count2D = _commands.size();
    const std::vector<RenderQueue3D::Entry>& entries = _queue3D.ordered();
    _uploaded.assign(quads2D, quads2D + count2D);
    for (const RenderQueue3D::Entry& entry : entries) _uploaded.push_back(entry.quad);
    _backend->setQuads(_uploaded.data(), _uploaded.size());

    const auto behind = std::find_if(_commands.begin(), _commands.end(), [](const Command& c) { return c.globalZ >= 0.0f; });
    const size_t split = static_cast<size_t>(behind - _commands.begin());
    drawBatches(_commands, 0, split, 0);
    _backend->beginDepthTested();
    drawBatches(entries, 0, entries.size(), count2D);
    _backend->endDepthTested();
    drawBatches(_commands, split, count2D, 0);
    _commands.clear();
    _quads.clear();
    _queue3D.clear();
}

void Renderer::endPass() {
    if (_commands.empty() && _queue3D.empty()) return;
    const V3F_C4B_T2F_Quad* quads = _quads.data();
    if (_needsSort) {
        std::stable_sort(_commands.begin(), _commands.end(),
                         [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
        _ordered.resize(_quads.size());
        for (size_t i = 0; i < _commands.size(); ++i) _ordered[i] = _quads[_commands[i].quad];
        quads = _ordered.data();
    }
    if (!_queue3D.empty()) {
        endPassWith3D(quads);
        return;
    }
    _backend->setQuads(quads, _commands.size());
    drawBatches(_commands, 0, _commands.size(), 0);
    _commands.clear();
    _quads.clear();
}

void Renderer::endFrame() {
    _backend->endFrame();
    _lastBatches = _batches;
    _lastQuads = _drawnQuads;
}

}  // namespace cocos2d
