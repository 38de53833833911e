#pragma once

#include "engine/3d/Sprite3D.h"

// The 3D sprite of every 3D scene. Meshes come with the rendering work; until then it is
// the empty holder that 2D content in 3D and labels sit in: an overlay (drawn in the 2D
// queue without depth) or a 3D node, one- or two-sided.
class ZQSprite3D : public cocos2d::Sprite3D {
public:
    // An empty sprite; autoreleased.
    static ZQSprite3D* create();

    // Drawn in the engine's 2D queue (global-z order, no depth test or write).
    void makeOverlay();
    bool isOverlay() const { return m_overlay; }

    // False: drawn two-sided. The 3D model and 2D animation components set it.
    bool faceCullingKept = true;
    // With culling dropped: dropped around the whole subtree rather than per sprite.
    bool cullingByCommands = false;

private:
    ZQSprite3D() = default;

    bool m_overlay = false;
};
