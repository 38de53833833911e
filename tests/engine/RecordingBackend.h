#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/null/NullRenderBackend.h"

namespace zqtest {

// A headless backend that remembers what it was asked to draw: every quad batch with its
// quads, and, in order, a line per batch, streamed draw and render target, and the programs
// it deleted. Textures get
// handles (no storage) and render targets framebuffers, so batches can be told apart by texture.
class RecordingBackend : public cocos2d::NullRenderBackend {
public:
    struct Batch {
        uint32_t texture;
        cocos2d::BlendFunc blend;
        ProgramHandle program;
        std::vector<cocos2d::V3F_C4B_T2F_Quad> quads;
        cocos2d::Mat4 viewProjection;  // in force for the batch
    };

    // Installs a new recorder as the director's backend (before textures and programs are
    // made, so they belong to it).
    static std::shared_ptr<RecordingBackend> install() {
        auto backend = std::make_shared<RecordingBackend>();
        cocos2d::Director::getInstance()->getRenderer()->setBackend(backend);
        return backend;
    }

    TextureHandle createTexture(int, int, const uint8_t*) override { return ++_lastTexture; }
    FramebufferHandle createFramebuffer(TextureHandle) override { return ++_lastTexture; }
    void beginFrame(const cocos2d::Rect&, const cocos2d::Color4F&) override {
        batches.clear();
        events.clear();
    }
    void setViewProjection(const cocos2d::Mat4& viewProjection) override { _viewProjection = viewProjection; }
    void setQuads(const cocos2d::V3F_C4B_T2F_Quad* quads, size_t count) override { _set.assign(quads, quads + count); }
    void drawQuads(TextureHandle texture, const cocos2d::BlendFunc& blend, ProgramHandle program, size_t first,
                   size_t count) override {
        batches.push_back({texture, blend, program,
                           std::vector<cocos2d::V3F_C4B_T2F_Quad>(_set.begin() + static_cast<long>(first),
                                                                  _set.begin() + static_cast<long>(first + count)),
                           _viewProjection});
        events.push_back("quads " + std::to_string(count));
    }
    void drawStream(cocos2d::PrimitiveType, const cocos2d::StreamAttribute*, size_t, size_t vertexCount) override {
        events.push_back("stream " + std::to_string(vertexCount));
    }
    void beginTarget(FramebufferHandle, int width, int height, const cocos2d::Color4F*) override {
        events.push_back("target " + std::to_string(width) + "x" + std::to_string(height));
    }
    void endTarget() override { events.push_back("target end"); }
    void deleteProgram(ProgramHandle program) override { deletedPrograms.push_back(program); }

    std::vector<Batch> batches;
    std::vector<std::string> events;
    std::vector<ProgramHandle> deletedPrograms;

private:
    std::vector<cocos2d::V3F_C4B_T2F_Quad> _set;
    cocos2d::Mat4 _viewProjection;
    uint32_t _lastTexture = 100;
};

}  // namespace zqtest
