#pragma once

#include "engine/2d/Node.h"

namespace cocos2d {

// A 3D node. Without meshes (all this engine has yet) it is a holder: what it holds is
// drawn as 3D quads, depth tested among the pass's other 3D quads, unless it is forced
// into the 2D queue, where its quads are ordered by global z like any 2D quad. It keeps
// the light mask (which light nodes may light it) and whether faces are culled.
class Sprite3D : public Node {
public:
    CREATE_FUNC(Sprite3D)

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    void setForce2DQueue(bool force2D) { _force2DQueue = force2D; }
    bool isForce2DQueue() const { return _force2DQueue; }
    void setLightMask(unsigned int mask) { _lightMask = mask; }
    unsigned int getLightMask() const { return _lightMask; }
    void setCullFaceEnabled(bool enabled) { _cullFaceEnabled = enabled; }
    bool isCullFaceEnabled() const { return _cullFaceEnabled; }

protected:
    Sprite3D() = default;

private:
    bool _force2DQueue = false;
    unsigned int _lightMask = 0xFFFFFFFFu;
    bool _cullFaceEnabled = true;
};

}  // namespace cocos2d
