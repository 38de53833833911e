#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Mat4.h"

namespace cocos2d {

// Drawing of one's own among the renderer's quads: `func` runs when the pass is drawn, at
// the command's place in global z order (equal z keeps the order of adding). While it runs
// the Director's projection matrix is the pass's view-projection and its model-view matrix
// is the command's transform, so GLProgram::setUniformsForBuiltins() gives a program the
// right matrices; the blend starts as the engine's normal alpha blend. `func` draws through
// the renderer (programs, textures, Renderer::drawStream) and reports what it drew with
// Renderer::addDrawnBatchesAndVertices. The command must live until its pass is drawn
// (a node keeps it as a member and initialises it again on each draw).
class CustomCommand {
public:
    void init(float globalZOrder, const Mat4& modelView, uint32_t flags);
    void init(float globalZOrder);

    float getGlobalOrder() const { return _globalOrder; }
    const Mat4& getModelView() const { return _modelView; }

    std::function<void()> func;

private:
    float _globalOrder = 0.0f;
    Mat4 _modelView;
};

inline void CustomCommand::init(float globalZOrder, const Mat4& modelView, uint32_t) {
    _globalOrder = globalZOrder;
    _modelView = modelView;
}

inline void CustomCommand::init(float globalZOrder) { init(globalZOrder, Mat4::IDENTITY, 0); }

}  // namespace cocos2d
