#include "engine/3d/Sprite3D.h"

namespace cocos2d {

void Sprite3D::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    const uint32_t flags = _force2DQueue ? parentFlags & ~FLAGS_RENDER_AS_3D : parentFlags | FLAGS_RENDER_AS_3D;
    Node::visit(renderer, parentTransform, flags);
}

}  // namespace cocos2d
