#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/math/Mat4.h"

class ZQScreenScene3D;

namespace cocos2d {
class Renderer;
}

// One way of drawing a 3D scene (normally; into a shadow map; ...). The scene runs its
// passes in order, each begin, render and end, and exposes the running one so that
// entities can draw differently for it.
class ZQBaseRenderPass {
public:
    explicit ZQBaseRenderPass(ZQScreenScene3D* scene) : m_scene(scene) {}
    virtual ~ZQBaseRenderPass() = default;

    // The concrete class's type hash: finds a pass of a given class among the scene's.
    virtual size_t typeId() const = 0;
    virtual void begin(cocos2d::Renderer*) {}
    virtual void render(cocos2d::Renderer*, const cocos2d::Mat4&, uint32_t) {}
    virtual void end(cocos2d::Renderer*) {}

    ZQScreenScene3D* scene() const { return m_scene; }

private:
    ZQScreenScene3D* m_scene;
};

// Draws the scene as it is: the scene visited plainly with the renderer, transform and
// flags it was given.
class ZQForwardPass : public ZQBaseRenderPass {
public:
    using ZQBaseRenderPass::ZQBaseRenderPass;

    static size_t staticTypeId() { return typeid(ZQForwardPass).hash_code(); }
    size_t typeId() const override { return staticTypeId(); }
    void render(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;
};
