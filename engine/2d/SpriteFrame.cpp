/*
 * Builds autoreleased records of a picture's place in a texture, each holding a reference on that
 * texture until it is destroyed.
 */
#include "engine/2d/SpriteFrame.h"

#include "engine/renderer/Texture2D.h"

namespace cocos2d {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // No trimming: the original size equals the rectangle and the offset is zero, so a sprite
    // draws it from its own corner.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->_texture = texture;
    texture->retain();
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

}  // namespace cocos2d
