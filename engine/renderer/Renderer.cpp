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
    _backend->setViewProjection(viewProjection);
}

void Renderer::addQuad(float globalZOrder, const Texture2D* texture, const BlendFunc& blend,
                       const V3F_C4B_T2F_Quad& quad) {
    if (!_commands.empty() && globalZOrder < _commands.back().globalZ) _needsSort = true;
    _commands.push_back({globalZOrder, texture ? texture->getName() : 0u, blend, static_cast<uint32_t>(_quads.size())});
    _quads.push_back(quad);
}

void Renderer::endPass() {
    if (_commands.empty()) return;
    const V3F_C4B_T2F_Quad* quads = _quads.data();
    if (_needsSort) {
        std::stable_sort(_commands.begin(), _commands.end(),
                         [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
        _ordered.resize(_quads.size());
        for (size_t i = 0; i < _commands.size(); ++i) _ordered[i] = _quads[_commands[i].quad];
        quads = _ordered.data();
    }
    _backend->setQuads(quads, _commands.size());
    size_t begin = 0;
    for (size_t i = 1; i <= _commands.size(); ++i) {
        bool breaks = i == _commands.size() || _commands[i].texture != _commands[begin].texture ||
                      _commands[i].blend != _commands[begin].blend;
        if (!breaks) continue;
        _backend->drawQuads(_commands[begin].texture, _commands[begin].blend, begin, i - begin);
        ++_batches;
        _drawnQuads += static_cast<unsigned int>(i - begin);
        begin = i;
    }
    _commands.clear();
    _quads.clear();
}

void Renderer::endFrame() {
    _backend->endFrame();
    _lastBatches = _batches;
    _lastQuads = _drawnQuads;
}

}  // namespace cocos2d
